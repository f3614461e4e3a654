// The developer panel without a window: its input gate in front of the game, the clock shift, the
// fake server time's form, the rows, the program page's time scale, the bounded console, and the
// level pages over layouts made here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "data/MapRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "game/cards/CardEnums.h"
#include "game/table/CardModel.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "src/core/AppTestSupport.h"

namespace {

using namespace Tillbrook::Game;
using Platform::KeyCode;
using Platform::TouchPhase;

struct PanelWorld : AppTest::World {
  explicit PanelWorld(bool live = true, LevelLayoutSource layouts = {},
                      const std::function<void(AdminGameServices&)>& services = nullptr) {
    root = Platform::SceneObject::Create("Root");
    AdminToolsOptions o;
    o.live = live;
    o.services.profile = [this] { return profile; };
    if (services) services(o.services);
    o.layouts = std::move(layouts);
    o.tableLines = 20;
    tools = std::make_unique<AdminTools>(engine, *root, std::move(o));
  }
  ~PanelWorld() {
    tools.reset();
    root.reset();
    AdminPanel::SetHoursShift(0);
  }
  Platform::Input& input = Platform::UiSystem::Get(engine).input();
  std::shared_ptr<Platform::SceneObject> root;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::unique_ptr<AdminTools> tools;
};

TEST(AdminPanelFrame, AHiddenPanelTakesNothingAndAnOpenOneTakesEveryTouch) {
  PanelWorld w;
  w.Step();
  // Hidden: the game has its touch.
  w.input.PointerDown(0, {100, 100});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
  // The key opens the panel; the touch the game held is canceled, once.
  w.input.KeyDown(AdminPanel::kToggleKey);
  w.Step();
  ASSERT_TRUE(w.tools->panel().IsShown());
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Canceled);
  // Open: presses, moves, keys and text never reach the game.
  w.input.PointerUp(0, {100, 100});
  w.input.PointerDown(1, {50, 50});
  w.input.TextTyped("x");
  w.input.KeyDown(KeyCode::Return);
  w.Step();
  EXPECT_EQ(w.input.touchCount(), 0);
  EXPECT_TRUE(w.input.typedText().empty());
  EXPECT_FALSE(w.input.GetKeyDown(KeyCode::Return));
  // The key again closes it, and the game's touches come back.
  w.input.PointerUp(1, {50, 50});
  w.input.KeyDown(AdminPanel::kToggleKey);
  w.Step();
  EXPECT_FALSE(w.tools->panel().IsShown());
  w.input.PointerDown(2, {10, 10});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).fingerId, 2);
}

TEST(AdminPanelFrame, WithTheBuildSwitchOffThePanelNeverOpensNorAppliesASavedShift) {
  PanelWorld w(false);
  Preferences::SetInt(AdminPanel::kHoursShiftKey, 5);
  w.input.KeyDown(AdminPanel::kToggleKey);
  w.Step(2);
  EXPECT_FALSE(w.tools->panel().IsShown());
  EXPECT_FALSE(w.tools->panel().CapturesInput());
  EXPECT_EQ(AdminPanel::HoursShift(), 0);
  w.input.PointerDown(0, {1, 1});
  w.Step();
  EXPECT_EQ(w.input.touchCount(), 1);
}

TEST(AdminPanelFrame, ASavedShiftIsInForceAfterTheFirstFrame) {
  PanelWorld w;
  Preferences::SetInt(AdminPanel::kHoursShiftKey, 24);
  const int64_t before = TimeManager::Now();
  w.engine.Step(1.0f / 60);
  EXPECT_EQ(TimeManager::Now() - before, 86'400'000);
}

TEST(AdminPanelFrame, PagesEnableAndDisableAsTheyAreShownAndADisabledPageCannotBeChosen) {
  PanelWorld w;
  std::vector<std::string> heard;
  AdminPanel& panel = w.tools->panel();
  const size_t a = panel.AddPage({"A", true, "", [&] { heard.push_back("A on"); }, [&] { heard.push_back("A off"); }, {}});
  const size_t b = panel.AddPage({"B", true, "", [&] { heard.push_back("B on"); }, [&] { heard.push_back("B off"); }, {}});
  const size_t off = panel.AddPage({"C", false, "not built", {}, {}, {}});
  EXPECT_TRUE(panel.SelectPage(a));
  EXPECT_TRUE(heard.empty());  // hidden: nothing is shown, nothing enabled
  panel.ShowHideAdminPanel();
  EXPECT_TRUE(panel.SelectPage(b));
  EXPECT_FALSE(panel.SelectPage(off));
  EXPECT_EQ(panel.selectedPage(), b);
  panel.HideAdminPanel();
  panel.ShowHideAdminPanel();
  EXPECT_EQ(heard, (std::vector<std::string>{"A on", "A off", "B on", "B off", "B on"}));
}

TEST(AdminPanelFrame, TheConsoleKeepsTheNewestLinesOnly) {
  AdminPanel::Console console;
  for (size_t i = 0; i < AdminPanel::Console::kMaxLines + 50; ++i) console.Log("line " + std::to_string(i));
  console.Log(std::string(5000, 'x'));
  ASSERT_EQ(console.lines().size(), AdminPanel::Console::kMaxLines);
  EXPECT_EQ(console.dropped(), 51u);
  EXPECT_EQ(console.lines().front(), "line 51");
  EXPECT_LE(console.lines().back().size(), AdminPanel::Console::kMaxLineChars + 3);
}

TEST(AdminPanelFrame, TheLiveConsoleHearsTheLogAndAnErrorIsCaughtAtTheEdge) {
  PanelWorld w;
  w.Step();
  EXPECT_TRUE(AdminPanel::RunGuarded([&] { w.tools->controller().ThrowError(); }, "the error test") == false);
  const auto& lines = w.tools->panel().console().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("the developer panel's error test"), std::string::npos);
}

TEST(AdminPanelFrame, AShownPanelDrawsEveryPageWithoutAWindow) {
  PanelWorld w;
  w.Step();
  AdminPanel& panel = w.tools->panel();
  panel.ShowHideAdminPanel();
  for (size_t i = 0; i < panel.pages().size(); ++i) {
    panel.SelectPage(i);
    w.Step(2);
  }
  EXPECT_TRUE(panel.IsShown());
}

// ---- the clock shift ----

TEST(AdminClockShift, TheShiftIsStoredBeforeTheEventAndAFailedParseRaisesNothing) {
  PanelWorld w;
  struct Heard {
    int32_t shift, saved;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  auto id = TimeManager::TimeSkippedEvent().Add([&] {
    heard.push_back({AdminPanel::HoursShift(), Preferences::GetInt(AdminPanel::kHoursShiftKey, -99)});
  });
  LiveOpsAdminManager& shift = w.tools->clockShift();
  const int64_t before = TimeManager::Now();
  shift.timeShiftInput = "24";
  EXPECT_TRUE(shift.ApplyTimeShift());
  EXPECT_EQ(TimeManager::Now() - before, 86'400'000);
  shift.timeShiftInput = "24";  // the same shift: nothing to tell
  EXPECT_TRUE(shift.ApplyTimeShift());
  for (const char* bad : {"1 day", "24h", " 24", "2147483648", "-", "0x10"}) {
    shift.timeShiftInput = bad;
    EXPECT_FALSE(shift.ApplyTimeShift()) << bad;
  }
  EXPECT_EQ(AdminPanel::HoursShift(), 24);
  shift.AddHoursToTimeShift(-3);
  EXPECT_EQ(shift.timeShiftInput, "21");
  shift.ResetTimeShift();
  EXPECT_EQ(TimeManager::Now(), before);
  shift.timeShiftInput = "";  // empty is no shift
  EXPECT_TRUE(shift.ApplyTimeShift());
  TimeManager::TimeSkippedEvent().Remove(id);
  EXPECT_EQ(heard, (std::vector<Heard>{{24, 24}, {21, 21}, {0, 0}}));
}

TEST(AdminClockShift, AddingHoursOfTwoGivesMinusOneForMinusThree) {
  PanelWorld w;
  LiveOpsAdminManager& shift = w.tools->clockShift();
  shift.timeShiftInput = "2";
  shift.ApplyTimeShift();
  shift.AddHoursToTimeShift(-3);
  EXPECT_EQ(shift.timeShiftInput, "-1");
  EXPECT_EQ(AdminPanel::HoursShift(), -1);
  EXPECT_EQ(Preferences::GetInt(AdminPanel::kHoursShiftKey, 0), -1);
}

// ---- the fake server time ----

TEST(AdminFakeTime, TheFormIsReadExactlyWithoutALocale) {
  using Corvanta::Core::Utils::DateTime;
  const struct {
    const char* text;
    bool ok;
    DateTime when;
  } cases[] = {
      {"31/12/2024 23:59", true, DateTime::FromParts(2024, 12, 31, 23, 59, 0, 0)},
      {"01/01/2025 00:00", true, DateTime::FromParts(2025, 1, 1, 0, 0, 0, 0)},
      {"29/02/2024 10:30", true, DateTime::FromParts(2024, 2, 29, 10, 30, 0, 0)},
      {"29/02/2023 10:30", false, {}},  // no such day
      {"31/04/2024 10:30", false, {}},
      {"00/01/2024 10:30", false, {}},
      {"01/13/2024 10:30", false, {}},
      {"01/01/2024 24:00", false, {}},
      {"01/01/2024 12:60", false, {}},
      {"2024-12-31 23:59", false, {}},  // year first is not the form
      {"12/31/2024 23:59", false, {}},  // month first neither
      {"1/1/2024 0:00", false, {}},
      {" 31/12/2024 23:59", false, {}},
      {"31/12/2024 23:59 ", false, {}},
      {"31.12.2024 23:59", false, {}},
      {"+1/12/2024 23:59", false, {}},
      {"31/12/2024T23:59", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    bool ok = true;
    const DateTime d = TimeManager::ParseFakeTime(c.text, ok);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.when) << c.text;
    }
  }
}

TEST(AdminFakeTime, TheRowStoresWhatItIsGivenAndSaysWhetherItReads) {
  PanelWorld w;
  TimeValuePanel& row = w.tools->timeRow();
  row.valueField = "31/12/2024 23:59";
  EXPECT_TRUE(row.Apply());
  EXPECT_EQ(TimeManager::GetFakeServerTimeString(), "31/12/2024 23:59");
  row.valueField = "2024-12-31 23:59";
  EXPECT_FALSE(row.Apply());
  EXPECT_EQ(TimeManager::GetFakeServerTimeString(), "2024-12-31 23:59");  // stored, ignored when read
  row.valueField = "";
  EXPECT_TRUE(row.Apply());  // off
  row.Refresh();
  EXPECT_EQ(row.valueField, "");
}

// ---- rows and the program page ----

TEST(AdminRows, AddButtonsChangeTheFieldOnlyAndABadNumberChangesNothing) {
  PanelWorld w;
  w.profile->coins = 250;
  CoinValuePanel& coins = w.tools->coinRow();
  coins.Refresh();
  coins.AddValue(0);
  coins.AddValue(0);
  EXPECT_EQ(coins.valueField, "450");
  EXPECT_EQ(w.profile->Coins(), 250);
  for (const char* bad : {"", "12a", "1e3", "99999999999"}) {
    coins.valueField = bad;
    EXPECT_FALSE(coins.Apply()) << bad;
    EXPECT_EQ(coins.value(), 450);
  }
  EXPECT_EQ(ParseWholeNumber("+7"), 7);
  EXPECT_EQ(ParseWholeNumber("-7"), -7);
}

TEST(AdminProgram, TimeScaleStepsStayBetweenHalfAndTenAndAreSaved) {
  PanelWorld w;
  AdminProgramContainer& program = w.tools->program();
  AdminKeyboardController& keys = w.tools->keyboard();
  const struct {
    float from;
    bool up;
    float to;
  } cases[] = {{1, false, 0.5f}, {1.5f, false, 0.5f}, {2, false, 1}, {0.5f, false, 0.5f},
               {0.5f, true, 1},  {10, true, 10},      {3, true, 4}};
  for (const auto& c : cases) {
    program.ChangeTimeScale(c.from);
    c.up ? keys.ChangeTimeScaleUp() : keys.ChangeTimeScaleDown();
    EXPECT_FLOAT_EQ(w.engine.timeScale(), c.to) << c.from << (c.up ? " up" : " down");
  }
  program.ChangeTimeScale(0.7f);
  EXPECT_FLOAT_EQ(w.engine.timeScale(), 0.5f);
  program.ChangeTimeScale(3);
  EXPECT_EQ(Preferences::GetString(AdminProgramContainer::kTimeScaleKey), "3");
  w.engine.SetTimeScale(1);
  program.LoadValues();
  EXPECT_FLOAT_EQ(w.engine.timeScale(), 3);
}

// The split-test page: the button of the current choice is the one not usable, per test; the
// choice is kept in the preferences under the test's name, and "none" forgets it.
TEST(AdminSplitTests, TheButtonOfTheChosenCohortIsTheDisabledOnePerTest) {
  PanelWorld w;
  w.Step();  // the first frame loads the pages' values
  AdminInfoContainer& page = w.tools->cohorts();
  EXPECT_EQ(page.currentAbtest(), "leaderboards_formula");
  auto disabled = [&page] {
    std::vector<int32_t> off;
    for (int32_t b = 0; b < AdminInfoContainer::kCohortButtons; ++b)
      if (!page.IsButtonUsable(b)) off.push_back(b);
    return off;
  };
  EXPECT_EQ(disabled(), std::vector<int32_t>{0}) << "nothing saved: the first button";
  page.SetCohort(1);
  EXPECT_EQ(disabled(), std::vector<int32_t>{2});
  EXPECT_EQ(Preferences::GetInt("leaderboards_formula", -1), 1);
  page.SelectAbtest(1);
  EXPECT_EQ(page.currentAbtest(), "leaderboards_formula_2");
  EXPECT_EQ(disabled(), std::vector<int32_t>{0}) << "each test has its own choice";
  page.SelectAbtest(0);
  page.SetCohort(-1);
  EXPECT_FALSE(Preferences::HasKey("leaderboards_formula"));
  EXPECT_EQ(disabled(), std::vector<int32_t>{0});
}

TEST(AdminFields, AWholeNumberIsTheWholeTextInThirtyTwoBits) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"0", true, 0},
               {"1500", true, 1500},
               {"-20", true, -20},
               {"+7", true, 7},
               {"", false, 0},
               {"15.5", false, 0},
               {"abc", false, 0},
               {"12a", false, 0},
               {" 7", false, 0},
               {"7 ", false, 0},
               {"+-3", false, 0},
               {"2147483648", false, 0},
               {"-2147483648", true, INT32_MIN}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(AdminPanelController::ParseWholeNumber(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Free rounds and the balance curve's spent coins from their fields: a text that is not a whole
// number changes nothing.
TEST(AdminFields, FreeRoundsAddAndTheBalanceEarningsAreSetFromTheirFields) {
  PanelWorld w;
  AdminPanelController& c = w.tools->controller();
  w.profile->FreeHelpers->freeRound.value = 2;
  EXPECT_TRUE(c.AddFreeRounds("3"));
  EXPECT_TRUE(c.AddFreeRounds("-1"));
  EXPECT_FALSE(c.AddFreeRounds("x"));
  EXPECT_EQ(w.profile->FreeHelpers->freeRound.value, 4);
  w.profile->SetSpentCoinsInTotal(10);
  EXPECT_FALSE(c.ApplyBalanceEarnings("1.5"));
  EXPECT_EQ(w.profile->SpentCoinsInTotal(), 10);
  EXPECT_TRUE(c.ApplyBalanceEarnings("700"));
  EXPECT_EQ(w.profile->SpentCoinsInTotal(), 700);
}

// Where the game has no hang guard and no mission runs, the ads' hang tests and the mission actions
// change nothing and say so; the no-ads count takes a count, 0 or more, and nothing else.
TEST(AdminFields, ActionsWithoutTheirFeatureDoNothingAndTheNoAdsCountTakesOnlyACount) {
  PanelWorld w;
  w.profile->InitDefaultValuesOnCreate();
  w.profile->InjectChildData();
  AdminPanelController& c = w.tools->controller();
  EXPECT_FALSE(c.ADInitANR(0));
  EXPECT_FALSE(c.InterstitialANR(0));
  EXPECT_FALSE(c.MissionTaskAddProgress());
  EXPECT_FALSE(c.MissionTaskComplete());
  EXPECT_FALSE(c.MissionComplete());
  EXPECT_FALSE(c.AddSimpleMissionEmptyRewards());
  EXPECT_FALSE(c.SetAutopilot(true));
  EXPECT_FALSE(c.AutopilotOn());
  struct Case {
    const char* text;
    bool taken;
    int32_t count;
  };
  for (const Case& k : {Case{"4", true, 4}, Case{"0", true, 0}, Case{"-2", false, 0}, Case{"3x", false, 0}, Case{" 5", false, 0},
                        Case{"2147483648", false, 0}, Case{"", false, 0}}) {
    w.profile->NoAdsData->ImpressionsCounter = 9;
    EXPECT_EQ(c.SetNoAdsImpressions(k.text), k.taken) << k.text;
    EXPECT_EQ(c.NoAdsImpressions(), k.taken ? k.count : 9) << k.text;
  }
}

// "Complete mission" ends a staged mission through its last stage's task, whatever stage it stands
// at; a repeating mission has only its task filled.
TEST(AdminFields, CompleteMissionMovesAStagedMissionToItsLastStageAndFillsItsTask) {
  for (const int32_t stages : {3, 0}) {
    auto record = std::make_shared<UserSimpleMissionData>();
    record->stageIndex = 1;
    std::vector<GameEvent> posted;
    int32_t stageWhenPosted = -1;
    PanelWorld w(true, {}, [&](AdminGameServices& s) {
      s.missionTask = [](GameEvent& task) {
        task = GameEvent{MissionEventType::LevelComplete, 4};
        return true;
      };
      s.postMissionResult = [&](const GameEvent& result) {
        posted.push_back(result);
        stageWhenPosted = record->stageIndex;
      };
      s.missionRecord = [&] { return record; };
      s.missionStageCount = [stages] { return stages; };
    });
    ASSERT_TRUE(w.tools->controller().MissionComplete()) << stages;
    ASSERT_EQ(posted.size(), 1u) << stages;
    EXPECT_EQ(posted[0].Value, 4) << "the task filled";
    EXPECT_EQ(stageWhenPosted, stages > 0 ? stages : 1) << "the stage the task was filled at";
  }
}

// ---- the level pages ----

std::shared_ptr<LevelModel> Layout(std::vector<CARD_TYPE> kinds, int cards = 10) {
  auto level = std::make_shared<LevelModel>();
  for (int i = 0; i < cards; ++i) level->cards.push_back(std::make_shared<CardModel>(i));
  for (size_t i = 0; i < kinds.size() && i < level->cards.size(); ++i) level->cards[i]->cardType = kinds[i];
  return level;
}

// Regular levels 1..153 (every third has a bomb, every fifth a magnet too), duel layouts 1..40
// (all with a net); levels 10..19 are listed as exceptions.
LevelLayoutSource Layouts() {
  LevelLayoutSource s;
  s.regular = [](int32_t id) -> std::shared_ptr<LevelModel> {
    if (id < 1 || id > 153) return nullptr;
    std::vector<CARD_TYPE> kinds;
    if (id % 3 == 0) kinds.push_back(CARD_TYPE::BOMB_CARD);
    if (id % 5 == 0) kinds.push_back(CARD_TYPE::MAGNET_CARD);
    return Layout(kinds, 10 + id % 7);
  };
  s.pvp = [](int32_t id) -> std::shared_ptr<LevelModel> { return id >= 1 && id <= 40 ? Layout({CARD_TYPE::NET_CARD}) : nullptr; };
  s.isException = [](GameType, int32_t id) { return id >= 10 && id <= 19; };
  return s;
}

int32_t Entry(Mechanics m) { return static_cast<int32_t>(m) + 1; }

TEST(AdminLevelTable, PagesThroughTheLayoutsAndStaysWithinTheEnds) {
  LevelTableContainer table(Layouts(), 20);
  int frames = 1;
  while (!table.LoadStep()) ++frames;
  EXPECT_GE(frames, (2001 + 501) / LevelTableContainer::STEPS_PER_FRAME);  // spread over frames
  EXPECT_EQ(table.pageText(), "0-20/153");
  table.PreviousPage();
  EXPECT_EQ(table.page(), 0);
  for (int i = 0; i < 10; ++i) table.NextPage();
  EXPECT_EQ(table.pageText(), "140-153/153");
  EXPECT_EQ(table.lines().size(), 13u);
  EXPECT_EQ(table.lines().front().id, 141);
  table.NextPage();
  EXPECT_EQ(table.page(), 7);
}

TEST(AdminLevelTable, FiltersByExceptionsGameTypeAndAnOrderedPairOfMechanics) {
  LevelTableContainer table(Layouts(), 20);
  table.LoadAll();
  table.ChangeExceptionFilter(ExceptionsFilter::OnlyExceptions);
  EXPECT_EQ(table.filteredCount(), 10u);
  EXPECT_TRUE(table.lines().front().isInExceptions);
  table.ChangeExceptionFilter(ExceptionsFilter::Normal);
  EXPECT_EQ(table.filteredCount(), 143u);
  table.ChangeExceptionFilter(ExceptionsFilter::All);

  table.ChangeMechanics1(Entry(Mechanics::BOMB_CARD));
  EXPECT_EQ(table.filteredCount(), 51u);
  table.ChangeMechanics2(Entry(Mechanics::MAGNET_CARD));
  EXPECT_EQ(table.filteredCount(), 10u);  // multiples of 15
  EXPECT_EQ(table.lines().front().mechanics1, "BOMB_CARD");
  EXPECT_EQ(table.lines().front().mechanics2, "MAGNET_CARD");
  // The first filter set to none: the second moves up into it.
  table.ChangeMechanics1(0);
  EXPECT_EQ(table.mechanics1(), Mechanics::MAGNET_CARD);
  EXPECT_EQ(table.mechanics2(), Mechanics::NONE);
  EXPECT_EQ(table.filteredCount(), 30u);
  table.ChangeMechanics1(0);
  // A second filter chosen while the first is none goes into the first.
  table.ChangeMechanics2(Entry(Mechanics::BOMB_CARD));
  EXPECT_EQ(table.mechanics1(), Mechanics::BOMB_CARD);
  EXPECT_EQ(table.mechanics2(), Mechanics::NONE);
  table.ChangeMechanics1(0);

  table.ChangeGameTypeFilter(GameType::PvP);
  EXPECT_EQ(table.filteredCount(), 40u);
  EXPECT_EQ(table.lines().front().mechanics1, "NET_CARD");
  // Hard rounds play regular layouts: the hard list is the regular one, never the duel layouts.
  table.ChangeGameTypeFilter(GameType::Hard);
  EXPECT_EQ(table.filteredCount(), 153u);
  EXPECT_EQ(table.pageText(), "0-20/153");
}

TEST(AdminLevelStart, TheJumpStopsBeforeTheFirstFittingLevelThatPlayWillReach) {
  PanelWorld w(true, [] {
    LevelLayoutSource s = Layouts();
    // Only 12, 57 and 90 have a bee; 12 is listed, so play would pass over it.
    s.regular = [](int32_t id) -> std::shared_ptr<LevelModel> {
      if (id < 1 || id > 153) return nullptr;
      return id == 12 || id == 57 || id == 90 ? Layout({CARD_TYPE::MAGNET_CARD, CARD_TYPE::BOMB_CARD}) : Layout({});
    };
    return s;
  }());
  LevelStartTestModule& start = w.tools->levelStart();
  w.profile->lastPlayedLevelIndex = 5;
  start.ApplySelectedNextLevelMechanics(Entry(Mechanics::MAGNET_CARD), Entry(Mechanics::BOMB_CARD));
  EXPECT_EQ(w.profile->LastPlayedLevelIndex(), 56);
  EXPECT_EQ(Preferences::GetInt(LevelStartTestModule::kSelectedMechanicsKey, -1), static_cast<int32_t>(Mechanics::MAGNET_CARD));
  w.profile->lastPlayedLevelIndex = 40;
  EXPECT_TRUE(start.SetNextLevelWithMechanic());
  EXPECT_EQ(w.profile->LastPlayedLevelIndex(), 56);
  // None fits within the 750 ahead: only the error, nothing moves.
  w.profile->lastPlayedLevelIndex = 100;
  EXPECT_FALSE(start.SetNextLevelWithMechanic());
  EXPECT_EQ(w.profile->LastPlayedLevelIndex(), 100);
  const auto& lines = w.tools->panel().console().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Hasn't found level with MAGNET_CARD and BOMB_CARD in 750 levels"), std::string::npos);
  // The sought mechanics come back at the next panel start.
  LevelStartTestModule again(Layouts(), [&] { return w.profile; });
  again.LoadValues();
  EXPECT_EQ(again.SelectedMechanics1(), Mechanics::MAGNET_CARD);
  EXPECT_EQ(again.SelectedMechanics2(), Mechanics::BOMB_CARD);
}

}  // namespace

namespace {

TEST(AdminLevelStart, TheForcedMechanicsGoToTheLevelStartByTheirEntries) {
  std::vector<std::pair<Mechanics, Mechanics>> forced;
  LevelStartControls controls;
  controls.setForcedMechanics = [&](Mechanics a, Mechanics b) { forced.emplace_back(a, b); };
  LevelStartTestModule start({}, {}, controls);
  start.OnMechanicsForcedChanged(Entry(Mechanics::LOCK), 0);
  start.OnMechanicsForcedChanged(Entry(Mechanics::DOOR), Entry(Mechanics::VERTICAL_MOVING_PATTERN));
  start.OnMechanicsForcedChanged(99, -4);  // no such entries: none
  EXPECT_EQ(forced, (std::vector<std::pair<Mechanics, Mechanics>>{{Mechanics::LOCK, Mechanics::NONE},
                                                                  {Mechanics::DOOR, Mechanics::VERTICAL_MOVING_PATTERN},
                                                                  {Mechanics::NONE, Mechanics::NONE}}));
}

// The star contests' rows: their number fields are strict, the league is finished at the place
// typed, and the end of the map is reached on the second-to-last glade of the last map, four stars
// short of it, without counting a glade completed before twice.
TEST(AdminContests, TheFieldsAreStrictAndTheEndOfTheMapIsTheLastMapsSecondToLastGlade) {
  std::vector<int32_t> finished, shownPlaces;
  std::vector<std::shared_ptr<UserLevelMapData>> maps;
  PanelWorld w(true, {}, [&](AdminGameServices& s) {
    s.finishMasterLeagueAt = [&](int32_t place) {
      finished.push_back(place);
      return true;
    };
    s.endlessShownPlace = [&]() -> std::optional<int32_t> {
      return shownPlaces.empty() ? std::nullopt : std::optional<int32_t>(shownPlaces.back());
    };
    s.setEndlessShownPlace = [&](int32_t place) {
      shownPlaces.push_back(place);
      return true;
    };
    s.maps = [&] { return maps; };
    s.isOnMap = [] { return false; };
  });
  AdminPanelController& c = w.tools->controller();
  const struct {
    const char* text;
    bool ok;
  } kPlaces[] = {{"3", true}, {"3 ", false}, {"three", false}, {"", false}};
  for (const auto& row : kPlaces) {
    SCOPED_TRACE(row.text);
    const size_t before = finished.size();
    EXPECT_EQ(c.FinishMasterLeagueAt(row.text), row.ok);
    EXPECT_EQ(finished.size(), before + (row.ok ? 1 : 0));
  }
  EXPECT_EQ(finished, std::vector<int32_t>{3});
  EXPECT_EQ(c.EndlessShownPlaceField(), "") << "no contest, no place";
  EXPECT_TRUE(c.SetEndlessShownPlace("7"));
  EXPECT_FALSE(c.SetEndlessShownPlace("x7"));
  EXPECT_EQ(shownPlaces, std::vector<int32_t>{5}) << "the row position kept is the place typed minus 2";
  EXPECT_EQ(c.EndlessShownPlaceField(), "7");

  // A last map of one glade has no second-to-last glade: nothing changes.
  auto glade = [](int32_t id, int32_t stars, int32_t progress) {
    auto g = std::make_shared<UserGladeData>();
    g->Id = id;
    g->starsToComplete = stars;
    g->starsProgress = progress;
    return g;
  };
  auto first = std::make_shared<UserLevelMapData>();
  first->Id = 1;
  first->Glades = {glade(1, 10, 10), glade(2, 10, 4)};
  auto last = std::make_shared<UserLevelMapData>();
  last->Id = 2;
  last->Glades = {glade(3, 20, 0)};
  maps = {first, last};
  w.profile->SetStars(14);
  EXPECT_FALSE(c.ReachEndlessLevels());
  EXPECT_EQ(w.profile->Stars(), 14);
  // Glade 1 was completed before (its stars are counted), glade 2 gets its 6 missing, glade 3 its 20;
  // glade 4 becomes the current one; off the map its target less 4 is added on top.
  w.profile->CompleteGlade(1);
  last->Glades = {glade(3, 20, 0), glade(4, 30, 0), glade(5, 40, 0)};
  ASSERT_TRUE(c.ReachEndlessLevels());
  EXPECT_EQ(w.profile->CurrentGladeId(), 4);
  EXPECT_EQ(w.profile->CurrentProgressMapId(), 2);
  EXPECT_EQ(w.profile->CurrentMapId(), 2);
  for (int32_t id : {1, 2, 3}) EXPECT_TRUE(w.profile->HasGladeCompleted(id)) << id;
  EXPECT_FALSE(w.profile->HasGladeCompleted(4));
  EXPECT_EQ(w.profile->Stars(), 14 + 6 + 20 + 26)
      << "added off the map: the glades completed now, then the current glade's target less 4";
  // More stars off the map are added to what the player has, never set.
  ASSERT_TRUE(c.AddStars(20));
  EXPECT_EQ(w.profile->Stars(), 86);
}

}  // namespace

// The developer panel's feature modules without a window: the guarded arithmetic as tables, and each
// page's actions through the panel with their effect read back from the profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/MapRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "platform/engine/SceneObject.h"
#include "src/admin/AdminWorld.h"
#include "src/core/AppTestSupport.h"

namespace {

using namespace Tillbrook::Game;

// Past the start, the levels left are every - (played - from) % every: for 17, 10 and 3 that is 3
// - 7 % 3 = 2. The count that makes it due is played + left - 1, here 18, one level short of the
// showing. Before the start the distance to it is used instead: 10 - 5 = 5 levels left, due at 9.
TEST(AdminInterstitial, TheScheduleIsGuardedAgainstNoRhythmAndAPlayerShortOfTheStart) {
  const struct {
    int64_t played, from, every;
    std::optional<int64_t> left, due;
  } kCases[] = {
      {17, 10, 3, 2, 18},                       // two levels to go; one short of it is 18
      {10, 10, 3, 3, 12},                       // on a point: the next one is a full rhythm away
      {12, 10, 3, 1, 12},                       // already one short
      {5, 10, 3, 5, 9},                         // short of the start: counted up to it
      {17, 10, 0, std::nullopt, std::nullopt},  // no rhythm: no next interstitial (no division by 0)
      {17, 10, -2, std::nullopt, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.played) + " " + std::to_string(c.from) + " " + std::to_string(c.every));
    EXPECT_EQ(LevelsUntilInterstitial(c.played, c.from, c.every), c.left);
    EXPECT_EQ(PlayedToMakeInterstitialDue(c.played, c.from, c.every), c.due);
  }
}

TEST(AdminInterstitial, MakingItDueSetsThePlayedCountAndIsRefusedWithoutARhythm) {
  // The hook reads this pair at each call, so changing it later in the test changes the schedule
  // in the same world without building a new one.
  std::pair<int32_t, int32_t> schedule{10, 3};
  ModulesWorld w([&](AdminToolsOptions& o) {
    o.modules.ads.interstitialSchedule = [&]() -> std::optional<std::pair<int32_t, int32_t>> { return schedule; };
  });
  w.profile->SetTotalPlayedLevelsAmount(17);
  EXPECT_NE(w.tools->InterstitialInfo().find("shows after 2 levels"), std::string::npos) << w.tools->InterstitialInfo();
  ASSERT_TRUE(w.tools->MakeInterstitialDue());
  EXPECT_EQ(w.profile->TotalPlayedLevelsAmount(), 18);
  // With a rhythm of 0 no due count exists, so the action must refuse and leave the played count
  // at the 18 set before.
  schedule = {10, 0};
  EXPECT_FALSE(w.tools->MakeInterstitialDue());
  EXPECT_EQ(w.profile->TotalPlayedLevelsAmount(), 18);
}

// The pending amount is the growth of the bank, not the amount asked for: 900 + 300 is capped at
// 1000, so 100 is pending. A negative amount counts as nothing. The full flag is set only when the
// bank was already full before the deposit, not when this deposit fills it.
TEST(AdminPiggyBank, APendingAmountIsWhatWasDeposited) {
  const struct {
    int32_t current, maximum, amount;
    PiggyDeposit expected;
  } kCases[] = {
      {900, 1000, 300, {1000, 100, false}},  // fills up: 100 went in
      {100, 1000, 300, {400, 300, false}},
      {100, 1000, 2500, {1000, 900, false}},  // far more than room: never more than the room
      {1000, 1000, 300, {1000, 0, true}},     // full: only the full bank's flight
      {100, 1000, -5, {100, 0, false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.current) + "+" + std::to_string(c.amount));
    const PiggyDeposit d = DepositIntoPiggyBank(c.current, c.maximum, c.amount);
    EXPECT_EQ(d.current, c.expected.current);
    EXPECT_EQ(d.pending, c.expected.pending);
    EXPECT_EQ(d.full, c.expected.full);
  }
}

TEST(AdminPiggyBank, TheDepositIsStoredInTheBank) {
  ModulesWorld w([](AdminToolsOptions& o) { o.services.piggyBankMaximum = [] { return std::optional<int32_t>(1000); }; });
  // The profile has no bank record yet, so the deposit must be refused although the maximum of
  // 1000 is known. The record and its model are both added before the next try.
  EXPECT_FALSE(w.tools->controller().DepositIntoPiggyBank(300)) << "no bank";
  w.profile->PiggyBank = std::make_shared<PiggyBankData>();
  w.profile->PiggyBank->model = std::make_shared<PiggyBankModel>();
  w.profile->PiggyBank->model->currentCoinAmount = 900;
  ASSERT_TRUE(w.tools->controller().DepositIntoPiggyBank(300));
  EXPECT_EQ(w.profile->PiggyBank->model->currentCoinAmount, 1000);
  EXPECT_EQ(w.profile->PiggyBank->model->pendingCoinAmount, 100);
  // The bank had room for 100, yet the deposit brings it to its maximum, and that is enough to
  // choose the full bank's animation.
  EXPECT_EQ(w.profile->PiggyBank->model->pendingDepositAnimation, DepositAnimation::DepositToFullBank);
}

// Glade jumps complete every glade before the target; only glades completed now add their stars.
TEST(AdminGladeJump, OnlyNewlyCompletedGladesAddTheirStars) {
  auto glade = [](int32_t id, int32_t stars, int32_t progress) {
    auto g = std::make_shared<UserGladeData>();
    g->Id = id;
    g->starsToComplete = stars;
    g->starsProgress = progress;
    return g;
  };
  // The expected totals start from the player's 50 stars and add target less progress for each
  // glade completed by the jump. For target 5 that is 20 - 17 = 3, then 30 - 30 = 0, then 40 - 0 =
  // 40, 93 in all. The target glade itself is not completed: jumping to glade 3 leaves it current
  // although its stars are full.
  const struct {
    int32_t target;
    int32_t starsAfter;
    int32_t currentAfter;
  } kCases[] = {
      {5, 50 + 3 + 40, 5},  // glade 2's missing 3, glade 3 already full, glade 4's 40; glade 1 not again
      {3, 50 + 3, 3},
      {1, 50, 2},  // glade 1 was complete: the glade after it is the current one
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target);
    ModulesWorld w;
    auto map = std::make_shared<UserLevelMapData>();
    map->Id = 1;
    map->Glades = {glade(1, 10, 10), glade(2, 20, 17), glade(3, 30, 30), glade(4, 40, 0), glade(5, 50, 0)};
    w.maps = {map};
    w.profile->SetStars(50);
    // Glade 1 is marked as completed without changing the 50 stars, so any extra 10 in a result
    // would mean that its target had been paid a second time.
    w.profile->CompleteGlade(1);  // complete before, its stars counted then
    ASSERT_TRUE(w.tools->controller().JumpToGlade(c.target));
    EXPECT_EQ(w.profile->Stars(), c.starsAfter);
    EXPECT_EQ(w.profile->CurrentGladeId(), c.currentAfter);
    // A second jump to the same glade adds nothing more.
    ASSERT_TRUE(w.tools->controller().JumpToGlade(c.target));
    EXPECT_EQ(w.profile->Stars(), c.starsAfter);
  }
}

// Adding works on the present total, 50 + 10 = 60, while setting replaces it with 80. A negative
// total is refused before anything is written.
TEST(AdminStars, OffTheMapTheTotalIsSetOrAddedAtOnce) {
  ModulesWorld w;
  w.profile->SetStars(50);
  ASSERT_TRUE(w.tools->controller().AddStarsToTotal(10));
  EXPECT_EQ(w.profile->Stars(), 60);
  ASSERT_TRUE(w.tools->controller().SetStarTotal(80));
  EXPECT_EQ(w.profile->Stars(), 80);
  EXPECT_FALSE(w.tools->controller().SetStarTotal(-1));
  EXPECT_EQ(w.profile->Stars(), 80);
}

TEST(AdminBoosters, ErasingTakesTheWholeStockWithoutSubtractingFromItsPeriod) {
  std::vector<std::pair<BoosterType, bool>> added;
  int stockChanges = 0;
  ModulesWorld w([&](AdminToolsOptions& o) {
    o.modules.boosters.add = [&](BoosterType b, bool time) { added.emplace_back(b, time); };
    o.modules.boosters.stockChanged = [&] { ++stockChanges; };
    o.modules.boosters.nowSeconds = [] { return int64_t{1'000'000}; };
  });
  w.profile->GameBoostersData = std::make_shared<GameBoostersData>();
  GameBoosterProfile stock;
  stock.BoosterType = BoosterType::BoosterWildCards;
  stock.Amount = 3;
  // The end of unlimited use is an absolute time in seconds on the same clock as the nowSeconds
  // hook, so 3600 ahead of it must be shown as 01:00:00.
  stock.InfiniteTimestamp = 1'000'000 + 3600;  // an hour of unlimited use left
  w.profile->GameBoostersData->BoosterProfiles.push_back(stock);
  GameBoostersTestModule& m = w.tools->boosters();
  const std::string before = m.Status();
  EXPECT_NE(before.find("BoosterWildCards Amount: 3, Time left: 01:00:00, Status: Infinite"), std::string::npos) << before;
  EXPECT_NE(before.find("BoosterTornado: None"), std::string::npos);
  // The closing entry is 12 characters long with its space and line break, so finding it at size -
  // 12 proves that nothing follows it.
  EXPECT_EQ(before.rfind("None: None \n"), before.size() - 12) << "None is the last line";

  m.selected = 1;
  ASSERT_TRUE(m.EraseCurrentBooster());
  // Erasing removes the booster's whole entry, so its count of 3 and its remaining hour go
  // together. The status then reads None, and a second erase finds nothing to take and returns
  // false.
  EXPECT_TRUE(w.profile->GameBoostersData->BoosterProfiles.empty());
  EXPECT_EQ(stockChanges, 1);
  EXPECT_NE(m.Status().find("BoosterWildCards: None"), std::string::npos);
  EXPECT_FALSE(m.EraseCurrentBooster()) << "nothing left to take";

  // Adding goes only through the hook here, whose flag tells time from pieces: AddTime passes true
  // and AddPcs passes false.
  EXPECT_TRUE(m.AddTime());
  EXPECT_TRUE(m.AddPcs());
  m.selected = 3;  // None: the actions change nothing
  EXPECT_FALSE(m.AddPcs());
  EXPECT_FALSE(m.EraseCurrentBooster());
  // Exactly two calls are recorded, so the actions tried while None was selected were refused
  // before they reached the hook.
  EXPECT_EQ(added, (std::vector<std::pair<BoosterType, bool>>{{BoosterType::BoosterWildCards, true},
                                                              {BoosterType::BoosterWildCards, false}}));
}

// Pace 2 with coefficient 0.5 gives a drop delay from 1 to 3 and a take delay from 2 to 6, twice
// the drop range. A pace of 0 is accepted and gives zero delays; a coefficient of 0 or below, or a
// pace that is not a number, gives no delays at all.
TEST(AdminDuel, TutorialPacesRefuseAZeroCoefficient) {
  const struct {
    float pace, coef;
    bool ok;
    float dropLow, dropHigh, takeLow, takeHigh;
  } kCases[] = {
      {2, 0.5f, true, 1, 3, 2, 6}, {0, 0.5f, true, 0, 0, 0, 0}, {2, 0, false, 0, 0, 0, 0},
      {2, -1, false, 0, 0, 0, 0},  {NAN, 1, false, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.pace) + " / " + std::to_string(c.coef));
    const auto d = TutorialOpponentDelays(c.pace, c.coef);
    ASSERT_EQ(d.has_value(), c.ok);
    // A refused row has no delays to read, so the comparisons below must be skipped for it.
    if (!d) continue;
    EXPECT_FLOAT_EQ(d->drop.first, c.dropLow);
    EXPECT_FLOAT_EQ(d->drop.second, c.dropHigh);
    EXPECT_FLOAT_EQ(d->take.first, c.takeLow);
    EXPECT_FLOAT_EQ(d->take.second, c.takeHigh);
  }
}

TEST(AdminDuel, TheDuelsFieldsAreStrictAndSavedInTheRecord) {
  // The record is declared before the world and handed to it as a plain pointer through the hook,
  // so it must stay alive for as long as the world can call that hook.
  auto record = std::make_shared<PvpCompetitionData>();
  int streakRewards = 0;
  std::vector<std::pair<int32_t, bool>> board;
  // Zero at first, so the fast bot's pace is refused. The setTutorialPace hook reads the variable
  // at each call, which lets the same field value succeed once it becomes 0.5.
  float coefficient = 0;
  ModulesWorld w([&](AdminToolsOptions& o) {
    AdminPvpServices& p = o.modules.pvp;
    p.record = [&] { return record.get(); };
    p.defeatTimerSeconds = [] { return int64_t{1800}; };
    p.pointsStreakTarget = [] { return 5; };
    p.calculateStreakRewards = [&] { ++streakRewards; };
    p.boardPoints = [&](int32_t n, bool add) { board.emplace_back(n, add); };
    p.nowMs = [] { return int64_t{10'000'000}; };
    p.setTutorialPace = [&](bool, float pace) { return TutorialOpponentDelays(pace, coefficient).has_value(); };
  });
  PvpTestModule& m = w.tools->pvp();
  m.timerField = "60";
  ASSERT_TRUE(m.OnSetTimer());
  // The record stores when the defeat happened, not when the wait ends. To leave 60 of the 1800
  // seconds, the defeat is moved to 1740 seconds before now: 10,000,000 - 1,740,000 = 8,260,000
  // ms.
  EXPECT_EQ(record->DefeatTime, 10'000'000 - 1740 * 1000) << "the cool-down ends 60 s from now";
  // The second character is the letter O, not a zero. Reading only the leading 6 would move the
  // defeat time, so the whole text has to be a number.
  m.timerField = "6O";
  EXPECT_FALSE(m.OnSetTimer());
  EXPECT_FALSE(m.message.empty());
  EXPECT_EQ(record->DefeatTime, 10'000'000 - 1740 * 1000);

  record->Points = 10;
  record->PendingPoints = 7;
  m.pendingPointsField = "5";
  // The typed 5 is added to the points, 10 + 5 = 15, but replaces the pending 7 instead of adding
  // to it. The board hears the same 5, flagged as an addition.
  ASSERT_TRUE(m.OnApplyPendingLbPoints());
  EXPECT_EQ(record->Points, 15);
  EXPECT_EQ(record->PendingPoints, 5);
  EXPECT_EQ(board, (std::vector<std::pair<int32_t, bool>>{{5, true}}));

  // The rewards are worked out only when the streak reaches the target of 5: a streak of 4 is
  // applied without them, and 5 triggers them once.
  m.streakField = "4";
  ASSERT_TRUE(m.OnCurrentPointsApply());
  EXPECT_EQ(streakRewards, 0) << "one below the target";
  m.streakField = "5";
  ASSERT_TRUE(m.OnCurrentPointsApply());
  EXPECT_EQ(record->PointsStreak, 5);
  EXPECT_EQ(streakRewards, 1);

  m.paceField = "1.5";
  ASSERT_TRUE(m.OnPaceChange());
  EXPECT_FLOAT_EQ(record->PlayerPace, 1.5f);
  m.fastPaceField = "2";
  EXPECT_FALSE(m.OnFastBotPaceApply()) << "a zero coefficient is refused";
  EXPECT_FALSE(m.message.empty());
  coefficient = 0.5f;
  EXPECT_TRUE(m.OnFastBotPaceApply());
}

// Characters that divide paths or would not suit a name become underscores, and so does a leading
// dot. Dots further in are kept, so "../../etc/passwd" becomes "_._.._etc_passwd", which has no
// separator left. An empty name turns into "capture", and a long one is cut to 80 characters.
TEST(AdminCapture, ScreenshotNamesAreSafeFileNames) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"12:30:05_WinDialog_en", "12_30_05_WinDialog_en"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {"a b\\c", "a_b_c"},
      {"", "capture"},
      {".hidden", "_hidden"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SafeCaptureName(c.in), c.out) << c.in;
  EXPECT_EQ(SafeCaptureName(std::string(200, 'x')).size(), 80u);
}

TEST(AdminConfigDump, OnlyRegisteredConfigurationTypesAreDumped) {
  // The registered name is matched exactly: neither a longer dotted name that ends in Ads nor a
  // relative path may find the entry.
  ModulesWorld w([](AdminToolsOptions& o) { o.modules.configs.Add("Ads", [] { return std::string("{\"a\": 1}"); }); });
  EXPECT_TRUE(w.tools->DebugConfigAsJson("Ads"));
  EXPECT_FALSE(w.tools->DebugConfigAsJson("Tillbrook.Game.Config.Ads"));
  EXPECT_FALSE(w.tools->DebugConfigAsJson("../Ads"));
}

// The live-ops page: the choice is kept, start and stop act on the chosen event, a page without a
// first-time flow offers none, and the table fills every 2 s with "-" for the lines left over.
TEST(AdminLiveOps, TheChosenEventIsStartedAndStoppedAndTheTableFollowsEveryTwoSeconds) {
  std::vector<std::string> acts;
  std::vector<AdminEventStatus> status;
  ModulesWorld w([&](AdminToolsOptions& o) {
    o.modules.liveOps.events = [&] {
      std::vector<AdminLiveopsEvent> events;
      for (const char* type : {"Racing", "GemHunt"}) {
        AdminLiveopsEvent e;
        e.type = type;
        e.start = [&acts, type] { acts.push_back(std::string("start ") + type); };
        e.stop = [&acts, type] { acts.push_back(std::string("stop ") + type); };
        // Only Racing gets a first-time flow action, so the reset must be refused for GemHunt and
        // run for Racing.
        if (std::string(type) == "Racing") e.resetFtue = [&acts] { acts.push_back("reset Racing"); };
        events.push_back(std::move(e));
      }
      return events;
    };
    o.modules.liveOps.status = [&] { return status; };
  });
  // The saved choice has to be in the preferences before the dropdown is filled, because filling
  // it is the step that takes the choice up.
  Preferences::SetInt(LiveOpsAdminManager::kSelectedEventKey, 1);
  LiveOpsAdminManager& page = w.tools->clockShift();
  page.FillEventSelectDropdown();
  EXPECT_EQ(page.selectedEvent(), 1u) << "the choice kept from before";
  EXPECT_TRUE(page.StartSelectedEvent());
  EXPECT_TRUE(page.StopSelectedEvent());
  EXPECT_FALSE(page.ResetSelectedFtue()) << "GemHunt has no first-time flow here";
  page.SelectEvent(0);
  // Selecting an event writes the choice to the preferences at once, without waiting for a start
  // or a stop.
  EXPECT_EQ(Preferences::GetInt(LiveOpsAdminManager::kSelectedEventKey, -1), 0);
  EXPECT_TRUE(page.ResetSelectedFtue());
  EXPECT_EQ(acts, (std::vector<std::string>{"start GemHunt", "stop GemHunt", "reset Racing"}));

  LiveopsEventsAdminTable& table = w.tools->liveOpsTable();
  table.Refresh();
  for (const auto& line : table.lines()) EXPECT_EQ(line.id, "-");
  AdminEventStatus s;
  s.entry.ID = "GemHunt_admin";
  s.entry.Skin = "TimerBased";
  s.entry.StartTimestamp = 1'700'000'000'000;
  // The event lasts 36 hours and 59 minutes. The table shows whole hours only, so a rounded figure
  // of 37 would be wrong.
  s.entry.EndTimestamp = s.entry.StartTimestamp + 36 * 3'600'000 + 59 * 60'000;
  s.typeName = "GemHunt";
  s.active = true;
  // The hook now returns one event, but the table keeps its old lines until its timer runs out:
  // 1.9 s is too early, and 1.9 + 0.2 = 2.1 s passes the two-second mark.
  status = {s};
  table.Tick(1.9f);
  EXPECT_EQ(table.lines()[0].id, "-") << "not yet 2 s";
  table.Tick(0.2f);
  EXPECT_EQ(table.lines()[0].id, "GemHunt_admin");
  EXPECT_EQ(table.lines()[0].duration, "36") << "whole hours, truncated";
  EXPECT_TRUE(table.lines()[0].active);
  EXPECT_EQ(table.lines()[1].id, "-");
  EXPECT_EQ(table.clockLine().rfind("Now: ", 0), 0u);
}

TEST(AdminActionLog, EqualNewestLinesCollapseWithTheirCount) {
  const ActionLogEntry a{"WaitAction", "WAIT", 1, true}, b{"ShowDialogActionLongName", "SHOW_DIALOG", 2, false};
  // The class name fills 15 columns and a space follows. WaitAction has 10 letters and gets 5
  // spaces of padding, while the longer name in the next line is cut after its fifteenth letter.
  const std::string lineA = "\nWaitAction      WAIT IsShown: <color=green>True</color>";
  const std::string lineB = "\nShowDialogActio SHOW_DIALOG IsShown: <color=red>False</color>";
  // Only neighbouring equal entries are merged, with the count put after the line: five of a
  // become one line with x5, while a, b, a stays three lines. A single entry carries no count, and
  // with collapsing off each entry gets its own line.
  const struct {
    std::vector<ActionLogEntry> entries;
    bool collapse;
    std::string text;
  } kCases[] = {
      {{a, a, a, a, a, b}, true, lineA + " x5" + lineB},
      {{a, b, a}, true, lineA + lineB + lineA},
      {{a, a}, false, lineA + lineA},
      {{b, a, a}, true, lineB + lineA + " x2"},
      {{}, true, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ActionLogText(c.entries, c.collapse, false), c.text);
  EXPECT_EQ(ActionLogText({a}, false, true), "\nid: 1 WaitAction      WAIT IsShown: <color=green>True</color>");
  EXPECT_EQ(ProlongTo("abc", 5), "abc  ");
  EXPECT_EQ(ProlongTo("abcdef", 3), "abc");
}

TEST(AdminDeal, TheHardLevelsScheduleAndTheBoxesAreReadFromTheProfile) {
  ModulesWorld w;
  UserProfileData& p = *w.profile;
  // Without a hard levels record the text ends before the colon, and the missing name callback
  // does no harm because there is nothing to name.
  EXPECT_EQ(HardLevelsBagText(p, nullptr), "Bag contains");
  p.HardLevelsData = std::make_shared<HardLevelsData>();
  p.HardLevelsData->Bag = {GameBalancers::None, GameBalancers::None};
  EXPECT_EQ(HardLevelsBagText(p, [](int32_t b) { return "B" + std::to_string(b); }), "Bag contains: B0, B0");
  p.hardLevelsPlayed = 3;
  EXPECT_EQ(HardLevelsProgressText(p, {10, 20}, {5, 7}),
            "Played hard levels are 3\nHard level on: 10, 20.\nAnd repeats every 5, 7 levels after.");
  // From here the player's own list holds level 12, which takes the place of the configured 10 and
  // 20 in the text.
  p.HardLevelsData->HardLevels = {12};
  EXPECT_NE(HardLevelsProgressText(p, {10, 20}, {5}).find("Hard level on: 12."), std::string::npos)
      << "the player's own list first";
  EXPECT_TRUE(w.tools->SetHardLevelsPlayed("9"));
  EXPECT_EQ(p.hardLevelsPlayed, 9);
  EXPECT_FALSE(w.tools->SetHardLevelsPlayed("nine"));
  EXPECT_EQ(p.hardLevelsPlayed, 9);

  EXPECT_EQ(ExtraCardBoxesText(p), "");
  p.BalanceData = std::make_shared<BalanceData>();
  // The box for case 4 holds one flag per result, true for a victory, so true, false, true is
  // reported as 2 victories and 1 defeat.
  p.BalanceData->ExtraCardBoxes = {{4, {true, false, true}}};
  EXPECT_EQ(ExtraCardBoxesText(p), "ExtraCardBoxes case 4: 2 victories, 1 defeats\n");
}

TEST(AdminOffers, TheCascadeStepStaysOnItsChainAndTheHistoryWipeRefreshesTheSales) {
  int refreshed = 0;
  ModulesWorld w([&](AdminToolsOptions& o) {
    o.modules.cascadeProducts = [] { return 5; };
    o.modules.refreshSales = [&] { ++refreshed; };
  });
  // With five products the step stays between -1 and 4: 99 is pulled down to the last index, and
  // -7 is raised to -1, one before the first product.
  const struct { int32_t typed, stored; } kSteps[] = {{99, 4}, {2, 2}, {-7, -1}};
  for (const auto& c : kSteps) EXPECT_EQ(ClampCascadeStep(c.typed, 5), c.stored) << c.typed;
  w.profile->CascadeOfferData = std::make_shared<CascadeOfferData>();
  ASSERT_TRUE(w.tools->ChangeCart("99"));
  EXPECT_EQ(w.profile->CascadeOfferData->LastClaimedRewardId, 4);
  EXPECT_FALSE(w.tools->ChangeCart("x"));
  EXPECT_EQ(w.profile->CascadeOfferData->LastClaimedRewardId, 4);
  // The last claimed id becomes 3 in a chain whose ids end at 4, so just the final card is left to
  // claim.
  ASSERT_TRUE(w.tools->SetLastCard());
  EXPECT_EQ(w.profile->CascadeOfferData->LastClaimedRewardId, 3);

  w.profile->PaymentHistory = std::make_shared<PaymentHistoryData>();
  w.profile->PaymentHistory->lastPayerSegment = PayerSegments::SinglePurchase;
  ASSERT_TRUE(w.tools->ClearPaymentHistory());
  EXPECT_EQ(w.profile->PaymentHistory->lastPayerSegment, PayerSegments::NoOnePurchase);
  // The wipe must refresh the sales exactly once, after the payer segment has gone back to the one
  // for no purchase.
  EXPECT_EQ(refreshed, 1);
}

TEST(AdminDailyGift, TheFieldsAreWrittenAndTheNextGiftIsDueADayBack) {
  ModulesWorld w;
  // The record is removed on purpose, to show that asking for the next gift without one is refused
  // and does not create it.
  w.profile->ProgressiveDaily = nullptr;
  EXPECT_FALSE(w.tools->controller().GetNextDailyGift()) << "no record";
  w.profile->ProgressiveDaily = std::make_shared<ProgressiveDailyData>();
  // Each field is judged on its own, so the call succeeds with one bad text: the chain becomes 3
  // and the days in a row stay at 0.
  ASSERT_TRUE(w.tools->controller().ApplyDailyGift("3", "x"));
  const ProgressiveDailyData& daily = *w.profile->ProgressiveDaily;
  EXPECT_EQ(daily.chain, 3);
  EXPECT_EQ(daily.daysInARow, 0) << "a field without a whole number is left";
  // The collected day is stored as ticks exactly one day before now. Comparing for equality needs
  // the clock to give the same reading here as it gave inside ApplyDailyGift.
  EXPECT_EQ(daily.lastRewardCollectedDay, TimeManager::NowInTicks() - Corvanta::Core::Utils::DateTime::kTicksPerDay);
  EXPECT_EQ(daily.lastCompletedDay, daily.lastRewardCollectedDay);
  EXPECT_EQ(w.profile->CompleteLevelsAmount(), 2);
}

TEST(AdminAttribution, TheRecordIsEditedFieldByFieldAndDropped) {
  ModulesWorld w;
  // The key named other has no field in the checks on the page. It is there to prove that an
  // update changes the stored record in place and keeps what it does not know.
  Preferences::SetString("CONVERSION_DATA", "{\"campaign\":\"spring\",\"media_source\":\"ads\",\"other\":1}");
  AppsflyerTestModule& m = w.tools->attribution();
  m.Refresh();
  EXPECT_EQ(m.campaign, "spring");
  EXPECT_EQ(m.mediaSource, "ads");
  m.campaign.clear();  // an empty field keeps its value
  m.afStatus = "Organic";
  m.OnUpdateData();
  const auto stored = nlohmann::json::parse(Preferences::GetString("CONVERSION_DATA", ""));
  EXPECT_EQ(stored["campaign"], "spring");
  EXPECT_EQ(stored["af_status"], "Organic");
  EXPECT_EQ(stored["other"], 1);
  m.OnDropConversionData();
  EXPECT_FALSE(Preferences::HasKey("CONVERSION_DATA"));
  // This text cannot be parsed, so the update must not fail on it or give up: the stored result
  // has to be valid JSON that carries the status typed below.
  Preferences::SetString("CONVERSION_DATA", "not json");
  m.afStatus = "Organic";
  m.OnUpdateData();
  EXPECT_EQ(nlohmann::json::parse(Preferences::GetString("CONVERSION_DATA", ""))["af_status"], "Organic")
      << "an unreadable record is replaced by a new one";
}

}  // namespace

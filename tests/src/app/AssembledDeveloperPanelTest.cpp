// The developer panel in the game as it ships in a developer build: the key opens it over the round
// and the round gets no touch until it closes; from it the round is won (booked once), a level is
// faked done on the map, the player jumps to a level and to the next glade (each glade's stars
// counted once), the profile is backed up and restored, and wiped only once confirmed; every change
// is read back after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "admin/AdminTools.h"
#include "ads/ANRDetectorManager.h"
#include "ads/AdsManager.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/HarvestRecords.h"
#include "data/JsonRestoreDataProxy.h"
#include "data/Knowledge.h"
#include "data/MapRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "game/table/CardStorage.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestMapFeature.h"
#include "map/harvest/RadevoHarvestManager.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/SystemShell.h"
#include "platform/storage/Files.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Input.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/Stats.h"
#include "services/StatsRenderer.h"
#include "src/ChildRuns.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "src/app/StandInServer.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

DataManager* Data() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front();
}

size_t DeckCards(RadevoGameScreen& round) {
  return round.cardStorage() ? round.cardStorage()->GetCards(TypesOfCardPlaces::DECK).size() : 0;
}

void PressToggleKey(AssembledGame& game) {
  Platform::Input::Current().KeyDown(AdminPanel::kToggleKey);
  game.player().Step();
}

TEST(AssembledDeveloperPanel, TheKeyOpensItOverTheRoundWhichGetsNoTouchThenItWinsTheRoundOnce) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  ASSERT_NE(tools, nullptr) << "the packaged build record switches the panel on";
  ASSERT_TRUE(tools->panel().live());

  PressToggleKey(game);
  ASSERT_TRUE(tools->panel().IsShown());
  CardPtr deckTop;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
  const size_t deck = DeckCards(*round);
  ASSERT_TRUE(player.TapCard(deckTop));
  player.Step(60);
  EXPECT_EQ(DeckCards(*round), deck) << "a tap on the deck under the open panel draws nothing";

  PressToggleKey(game);
  ASSERT_FALSE(tools->panel().IsShown());
  ASSERT_TRUE(player.TapCard(deckTop));
  ASSERT_TRUE(player.StepUntil([&] { return DeckCards(*round) == deck - 1; }, 60 * 5)) << "the closed panel lets the tap through";
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));

  const int32_t before = game.Profile()->CompleteLevelsAmount();
  tools->controller().ForceCompleteLevel(true, false);
  tools->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), before + 1) << "a second press books nothing";
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), before + 1);
}

// Starts the game and gets to the map through one round won from the panel.
bool OnTheMap(AssembledGame& game) {
  if (!game.Start()) return false;
  GamePlayer& player = game.player();
  if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60)) return false;
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  return game.AnswerStartDialogs();
}

TEST(AssembledDeveloperPanel, AFakedCompletionOnTheMapAddsOneLevelAndOnePendingStar) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  PressToggleKey(game);
  ASSERT_TRUE(TillbrookTest::DeveloperPanel()->panel().IsShown()) << "the key opens the panel over the map";
  PressToggleKey(game);
  ASSERT_FALSE(TillbrookTest::DeveloperPanel()->panel().IsShown());
  auto profile = game.Profile();
  // A player with more stars than one: the old rule (1 minus the stars) would leave pending stars
  // below zero.
  profile->SetStars(40);
  const int32_t levels = profile->CompleteLevelsAmount();
  const int32_t pending = profile->PendingStars();
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(false, false);
  EXPECT_EQ(profile->CompleteLevelsAmount(), levels + 1);
  EXPECT_EQ(profile->PendingStars(), pending + 1);
  EXPECT_EQ(profile->SelectedStepId(), levels + 2);
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), levels + 1);
  EXPECT_GE(game.Profile()->PendingStars(), 0);
}

TEST(AssembledDeveloperPanel, SetLevelMakesItTheNextLevelAndNextGladeCountsEachGladesStarsOnce) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  auto profile = game.Profile();
  tools->levelRow().valueField = "25";
  ASSERT_TRUE(tools->levelRow().Apply());
  EXPECT_EQ(profile->CompleteLevelsAmount(), 24);
  EXPECT_EQ(profile->PlayedLevelsAmount(), 24);
  EXPECT_EQ(profile->SelectedStepId(), 25);
  EXPECT_TRUE(Data()->Levels()->Get(24, false)->IsComplete());
  EXPECT_EQ(Data()->Levels()->Get(25, false)->Progress(), 0);
  // Never back: a lower level keeps what is complete.
  tools->controller().SetLevel(3);
  EXPECT_EQ(profile->CompleteLevelsAmount(), 24);
  ASSERT_TRUE(game.AnswerStartDialogs());

  // The stars each jump adds are the ones the glades it completes were missing, once.
  auto gladeOf = [](int32_t id) -> std::shared_ptr<UserGladeData> {
    for (const auto& map : Data()->GetAllMapData())
      if (auto g = map ? map->GetGladeById(id) : nullptr) return g;
    return nullptr;
  };
  for (int jump = 0; jump < 2; ++jump) {
    const int32_t current = profile->CurrentGladeId();
    auto glade = gladeOf(current);
    ASSERT_NE(glade, nullptr);
    const int32_t missing = glade->StarsToComplete() - glade->StarsProgress();
    const int32_t stars = profile->Stars();
    tools->controller().NextGlade();
    EXPECT_TRUE(profile->HasGladeCompleted(current));
    EXPECT_EQ(profile->Stars(), stars + missing) << "jump " << jump;
    EXPECT_EQ(profile->CurrentGladeId(), current + 1);
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  const int32_t stars = profile->Stars(), glade = profile->CurrentGladeId();
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Stars(), stars);
  EXPECT_EQ(game.Profile()->CurrentGladeId(), glade);
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 24);
}

// "Set progress": a player far on in one tap (the lessons skipped, the coins set, the next level far
// on), kept over a restart; "Copy user id" puts the player's id on the clipboard.
TEST(AssembledDeveloperPanel, SetProgressMakesAPlayerFarOnAndTheUserIdGoesToTheClipboard) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  auto profile = game.Profile();
  controller.SetProgress();
  EXPECT_EQ(profile->Coins(), AdminPanelController::kProgressCoins);
  for (int32_t n = 0; n < AdminPanelController::kSkippedLessons; ++n)
    EXPECT_TRUE(profile->GetLearningProgressData()->Has(static_cast<Knowledge>(n))) << n;
  // Level 180, or the last level where the shipped maps end before it.
  const int32_t selected = profile->SelectedStepId();
  EXPECT_GT(selected, 100);
  EXPECT_LE(selected, AdminPanelController::kProgressLevel);
  EXPECT_EQ(profile->CompleteLevelsAmount(), selected - 1);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), selected - 1);
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), game.Profile()->Coins());

  Platform::SystemShell::Current().SetClipboardText("");
  // The id the server's registration gives (this game plays offline).
  game.Profile()->SetUserId("8406125");
  EXPECT_TRUE(TillbrookTest::DeveloperPanel()->controller().CopyUserIdToClipboard());
  EXPECT_EQ(Platform::SystemShell::Current().ClipboardText(), game.Profile()->UserId());
}

TEST(AssembledDeveloperPanel, ABackupRestoresTheProfileAndTheWipeWaitsForItsConfirmation) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  AdminPanelController& controller = tools->controller();
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(controller.SaveBackup());
  Data()->backupProxy()->WaitForWrites();
  controller.SetCoins(coins + 5000);
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(game.Profile()->Coins(), coins + 5000);

  // Armed, then left: nothing is restored.
  controller.Arm(AdminPanelController::Destructive::RestoreFromBackup);
  controller.Disarm();
  EXPECT_FALSE(controller.Confirm());
  game.player().Step(30);
  EXPECT_FALSE(game.engine().QuitRequested());
  controller.Arm(AdminPanelController::Destructive::RestoreFromBackup);
  EXPECT_TRUE(controller.Confirm());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.engine().QuitRequested(); }, 60 * 10)) << "the restore ends the run";
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coins) << "the backup's coins are back";
  ASSERT_TRUE(game.AnswerStartDialogs());

  // The wipe: not without its confirmation, then everything.
  tools = TillbrookTest::DeveloperPanel();
  tools->panel().ShowHideAdminPanel();
  tools->controller().Arm(AdminPanelController::Destructive::ClearUserData);
  tools->panel().HideAdminPanel();
  game.player().Step(10);
  tools->controller().Disarm();
  EXPECT_GT(game.Profile()->CompleteLevelsAmount(), 0);
  tools->controller().Arm(AdminPanelController::Destructive::ClearUserData);
  EXPECT_TRUE(tools->controller().Confirm());
  EXPECT_TRUE(game.engine().QuitRequested());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 0) << "a wiped profile starts again";
}

// The coins row of the progress page: a value the balance cannot become is refused with its reason
// on the row (the lowest number would wrap into a huge grant if its change were booked), and what
// the row applies is the stored balance after a restart.
TEST(AssembledDeveloperPanel, TheCoinsRowRefusesABalanceBelowZeroSaysWhyAndAppliesAWholeNumber) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  CoinValuePanel& row = TillbrookTest::DeveloperPanel()->coinRow();
  const int32_t coins = game.Profile()->Coins();
  ASSERT_GT(coins, 0);
  for (const char* typed : {"-2147483648", "-1"}) {
    row.Refresh();
    row.valueField = typed;
    EXPECT_FALSE(row.Apply()) << typed;
    EXPECT_NE(row.message(), "") << typed << ": the row says why";
    EXPECT_EQ(row.valueField, std::to_string(coins)) << typed << ": the field shows the balance again";
    ASSERT_TRUE(game.AnswerStartDialogs());
    EXPECT_EQ(game.Profile()->Coins(), coins) << typed;
  }
  EXPECT_EQ(game.StoredProfile()["coins"], coins);

  row.valueField = "123456";
  EXPECT_TRUE(row.Apply());
  EXPECT_EQ(row.message(), "");
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), 123456);
}

// The stars of every glade record held.
int32_t GladeStars() {
  int32_t stars = 0;
  for (const auto& [id, glade] : Data()->Glades()->Items()) stars += glade->StarsProgress();
  return stars;
}

// The restore deletes each stored collection and writes the backup's in its place, all in one
// transaction: a game killed between any two of its steps (the profile deleted and not yet written
// again among them) starts next with the player's data as it was, whole; a restore that ends
// starts next with the backup's.
TEST(AssembledDeveloperPanel, ARestoreKilledBetweenItsStepsLeavesTheStoredDataAsItWas) {
  struct Kill {
    const char* collection;  // none: the restore runs to its end
    DataManager::RestoreStep step;
  };
  struct State {
    int32_t backupCoins = 0, backupLevels = 0, backupGladeStars = 0;  // what the backup holds
    int32_t coins = 0, levels = 0, gladeStars = 0;                    // what is stored when the restore starts
  };
  for (const Kill kill :
       {Kill{"UserProfile", DataManager::RestoreStep::Removed}, Kill{"UserProfile", DataManager::RestoreStep::Written},
        Kill{"UserGlades", DataManager::RestoreStep::Removed}, Kill{"UserLevelMap", DataManager::RestoreStep::Written},
        Kill{nullptr, DataManager::RestoreStep::Written}}) {
    SCOPED_TRACE(kill.collection
                     ? std::string(kill.collection) + (kill.step == DataManager::RestoreStep::Removed ? " removed" : " written")
                     : std::string("not killed"));
    Platform::Testing::TempDir dir;
    const std::filesystem::path data = dir / "data";
    std::vector<State> states;
    int status = 0;
    ASSERT_TRUE(ChildRuns::RunChild<State>(
        [&](int fd) {
          AssembledGame game(data);
          if (!OnTheMap(game)) _exit(4);
          AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
          State state;
          state.backupCoins = game.Profile()->Coins();
          state.backupLevels = game.Profile()->CompleteLevelsAmount();
          state.backupGladeStars = GladeStars();
          if (!controller.SaveBackup()) _exit(5);
          Data()->backupProxy()->WaitForWrites();
          controller.SetCoins(state.backupCoins + 5000);
          controller.SetLevel(12);
          if (!game.AnswerStartDialogs()) _exit(6);
          controller.NextGlade();
          if (!game.AnswerStartDialogs()) _exit(6);
          state.coins = game.Profile()->Coins();
          state.levels = game.Profile()->CompleteLevelsAmount();
          state.gladeStars = GladeStars();
          ChildRuns::Report(fd, state);
          Data()->RestoreFromBackup([] { _exit(0); },
                                    [&kill](const std::string& collection, DataManager::RestoreStep step) {
                                      if (kill.collection && collection == kill.collection && step == kill.step) ChildRuns::Die();
                                    });
          game.player().StepUntil([] { return false; }, 60 * 10);
          _exit(7);  // the restore never ended
        },
        states, status));
    ASSERT_EQ(states.size(), 1u) << status;
    const State& before = states[0];
    ASSERT_NE(before.levels, before.backupLevels) << "the levels set after the backup differ from its";
    ASSERT_NE(before.gladeStars, before.backupGladeStars) << "so do the glades' stars";
    if (kill.collection)
      ASSERT_TRUE(ChildRuns::KilledBySigkill(status)) << status;
    else
      ASSERT_TRUE(ChildRuns::ExitedCleanly(status)) << status;

    AssembledGame game(data);
    ASSERT_TRUE(game.Start());
    const bool restored = kill.collection == nullptr;
    EXPECT_EQ(game.Profile()->Coins(), restored ? before.backupCoins : before.coins);
    EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), restored ? before.backupLevels : before.levels);
    // The glades' own records agree with the profile: no collection was replaced without the others.
    EXPECT_EQ(GladeStars(), restored ? before.backupGladeStars : before.gladeStars);
  }
}

// The player's actions of the progress page on the map: the first lessons skipped (the door
// mechanic's kept), the mechanic lessons dropped again, free rounds added, the coins spent for the
// balance curve set (a field that is no whole number changes nothing), the harvest made ready, which
// the map's harvest button shows; all read back after a restart.
TEST(AssembledDeveloperPanel, TheProgressPageSkipsLessonsAddsFreeRoundsSetsTheBalanceAndRipensTheHarvest) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  auto profile = game.Profile();
  const auto& learning = profile->GetLearningProgressData();
  ASSERT_NE(learning, nullptr);

  controller.SkipTutorial();
  for (int32_t n = 0; n < AdminPanelController::kSkippedLessons; ++n) EXPECT_TRUE(learning->Has(static_cast<Knowledge>(n))) << n;
  EXPECT_FALSE(learning->Has(Knowledge::DOOR_MECHANIC));
  controller.DropMechanicsTutorials();
  for (Knowledge k : {Knowledge::MULTIRANK_CARD_MECHANIC, Knowledge::MAGNET_CARD_MECHANIC, Knowledge::LOCK_MECHANIC,
                      Knowledge::BASKET_MECHANIC})
    EXPECT_FALSE(learning->Has(k)) << static_cast<int>(k);
  EXPECT_TRUE(learning->Has(Knowledge::ADD_CARDS)) << "the other lessons stay";

  const int32_t freeRounds = profile->FreeHelpers->freeRound.value;
  EXPECT_TRUE(controller.AddFreeRounds("3"));
  EXPECT_FALSE(controller.AddFreeRounds("3.5"));
  EXPECT_EQ(profile->FreeHelpers->freeRound.value, freeRounds + 3);
  EXPECT_TRUE(controller.ApplyBalanceEarnings("1500"));
  for (const char* bad : {"", "15.5", "abc", "1e3", " 7", "99999999999"})
    EXPECT_FALSE(controller.ApplyBalanceEarnings(bad)) << bad;
  EXPECT_EQ(profile->SpentCoinsInTotal(), 1500);

  // The harvest collected: growing again, then ready from the panel, and the map's button says so.
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  auto* harvest = dynamic_cast<HarvestMapFeature*>(map->harvest());
  ASSERT_NE(harvest, nullptr);
  profile->Harvest->SetCollected(TimeManager::NowInSeconds());
  harvest->manager()->CheckHarvest(false);
  game.player().Step(2);
  ASSERT_NE(profile->Harvest->StateAt(TimeManager::NowInSeconds()), HARVEST_PROGRESS::GROW_COMPLETE);
  ASSERT_NE(harvest->button()->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED);
  controller.ForceHarvest();
  EXPECT_EQ(profile->Harvest->StateAt(TimeManager::NowInSeconds()), HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_TRUE(game.player().StepUntil(
      [&] { return harvest->button()->CurrentState() == GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED; }, 60 * 2))
      << "the map's button shows the ripe harvest";

  ASSERT_TRUE(game.Restart());
  auto again = game.Profile();
  EXPECT_EQ(again->FreeHelpers->freeRound.value, freeRounds + 3);
  EXPECT_EQ(again->SpentCoinsInTotal(), 1500);
  EXPECT_TRUE(again->GetLearningProgressData()->Has(Knowledge::ADD_CARDS));
  EXPECT_FALSE(again->GetLearningProgressData()->Has(Knowledge::LOCK_MECHANIC));
  EXPECT_EQ(again->Harvest->StateAt(TimeManager::NowInSeconds()), HARVEST_PROGRESS::GROW_COMPLETE);
}

// The connection check replaced by a fixed state: the game goes offline and back at the next
// checks, and the real check takes over again when the fixed state is switched off.
TEST(AssembledDeveloperPanel, TheFixedConnectionStateIsWhatTheGameSeesAtItsNextCheck) {
  {
    // A deployment that names no server has no check to replace.
    AssembledGame offline;
    ASSERT_TRUE(OnTheMap(offline));
    EXPECT_FALSE(TillbrookTest::DeveloperPanel()->controller().CanFakeConnection());
    EXPECT_FALSE(TillbrookTest::DeveloperPanel()->controller().SetFakeConnection(true));
  }
  TillbrookTest::StandInServer server;
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  ASSERT_TRUE(controller.CanFakeConnection());
  GamePlayer& player = game.player();
  const bool real = controller.IsOnline();
  ASSERT_TRUE(controller.SetFakeOnlineStatus(!real));
  ASSERT_TRUE(controller.SetFakeConnection(true));
  constexpr int kCheckFrames = 60 * 40;  // one connection check every 30 seconds
  EXPECT_TRUE(player.StepUntil([&] { return controller.IsOnline() == !real; }, kCheckFrames));
  ASSERT_TRUE(controller.SetFakeOnlineStatus(real));
  EXPECT_TRUE(player.StepUntil([&] { return controller.IsOnline() == real; }, kCheckFrames));
  ASSERT_TRUE(controller.SetFakeOnlineStatus(!real));
  ASSERT_TRUE(controller.SetFakeConnection(false));
  EXPECT_TRUE(player.StepUntil([&] { return controller.IsOnline() == real; }, 2 * kCheckFrames)) << "the real check again";
}

// The panel on the named page (opened by its key when it is closed), drawn once.
void OpenOnPage(AssembledGame& game, const char* page) {
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  if (!tools->panel().IsShown()) PressToggleKey(game);
  const auto& pages = tools->panel().pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == page) tools->panel().SelectPage(i);
  game.player().Step(5);
}

std::shared_ptr<LiveopsEventManager> DeveloperPanelEventOfType(LiveOpsEventType type) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : modules.front()->GetManagerByType(type);
}

const nlohmann::json* StockOf(const nlohmann::json& profile, BoosterType booster) {
  for (const auto& stock : profile["GameBoostersData"]["BoosterProfiles"])
    if (stock["BoosterType"] == static_cast<int32_t>(booster)) return &stock;
  return nullptr;
}

// The pages that need no late event, each acting over the game from the open panel: the live-ops
// page's Start (tapped) runs the racing event's developer run at once and its Stop holds across a
// restart; the progress page jumps two glades; the boosters page erases a stock and, over the round,
// adds a piece; the ads page makes the interstitial due; the duel page sets the cool-down; the
// capture page writes a screenshot with a safe name. The game goes on to a round, and a restart
// shows every effect.
TEST(AssembledDeveloperPanel, EachPageActsOverTheGameAndARestartShowsWhatItDid) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  GamePlayer& player = game.player();
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  auto racing = DeveloperPanelEventOfType(LiveOpsEventType::Racing);
  ASSERT_NE(racing, nullptr);
  ASSERT_FALSE(racing->IsCurrentMetaGameEventActive()) << "a new player's calendar has no race yet";

  // Live-ops: the racing event chosen and started by a tap on the page's button.
  OpenOnPage(game, AdminTools::kLiveOpsPage);
  LiveOpsAdminManager& liveOps = tools->clockShift();
  const auto& events = liveOps.events();
  const auto it = std::find_if(events.begin(), events.end(), [](const AdminLiveopsEvent& e) { return e.type == "Racing"; });
  ASSERT_NE(it, events.end());
  liveOps.SelectEvent(static_cast<size_t>(it - events.begin()));
  player.Step(2);
  const auto start = tools->WhereIs("Start event");
  ASSERT_TRUE(start.has_value()) << "the page draws its buttons";
  player.TapAt(*start);
  ASSERT_TRUE(player.StepUntil([&] { return racing->IsCurrentMetaGameEventActive(); }, 60 * 5));
  EXPECT_EQ(racing->Model().currentEventId, racing->AdminEventId());
  EXPECT_FALSE(tools->panel().IsShown()) << "the map shown again closes the panel";
  EXPECT_EQ(tools->liveOpsTable().lines().size(), 12u);

  // Progress: two glades on, their stars counted once.
  auto profile = game.Profile();
  const int32_t glade = profile->CurrentGladeId();
  OpenOnPage(game, AdminTools::kProgressPage);
  ASSERT_TRUE(tools->controller().JumpToGlade(glade + 2));
  EXPECT_EQ(profile->CurrentGladeId(), glade + 2);
  const int32_t stars = profile->Stars();
  ASSERT_TRUE(tools->controller().JumpToGlade(glade + 2));
  EXPECT_EQ(profile->Stars(), stars) << "a second jump adds no stars";
  ASSERT_TRUE(game.AnswerStartDialogs());

  // Boosters: a minute of extra cards, then its whole stock erased (no period left to subtract from).
  OpenOnPage(game, AdminTools::kBoostersPage);
  GameBoostersTestModule& boosters = tools->boosters();
  boosters.selected = 2;
  ASSERT_TRUE(boosters.AddTime());
  ASSERT_NE(StockOf(game.StoredProfile(), BoosterType::BoosterExtraCards), nullptr);
  ASSERT_TRUE(boosters.EraseCurrentBooster());
  EXPECT_EQ(StockOf(game.StoredProfile(), BoosterType::BoosterExtraCards), nullptr);
  EXPECT_NE(boosters.Status().find("BoosterExtraCards: None"), std::string::npos) << boosters.Status();

  // Ads: the interstitial one level away.
  OpenOnPage(game, AdminTools::kAdsPage);
  const bool interstitial = tools->MakeInterstitialDue();
  ASSERT_TRUE(interstitial) << tools->InterstitialInfo();
  EXPECT_NE(tools->InterstitialInfo().find("shows after 1 levels"), std::string::npos) << tools->InterstitialInfo();
  const int64_t played = profile->TotalPlayedLevelsAmount();

  // Duel: the defeat cool-down ends a minute from now.
  OpenOnPage(game, AdminTools::kDuelPage);
  PvpCompetitionData* duel = tools->modules().pvp.record ? tools->modules().pvp.record() : nullptr;
  ASSERT_NE(duel, nullptr) << "the profile keeps the duel's record";
  tools->pvp().timerField = "60";
  ASSERT_TRUE(tools->pvp().OnSetTimer());
  const int64_t defeatTime = duel->DefeatTime;
  EXPECT_GT(defeatTime, 0);

  // Capture: a screenshot of the screen under the data folder, its name free of the time's colons.
  OpenOnPage(game, AdminTools::kCapturePage);
  const std::string shot = tools->SingleCapture();
  ASSERT_FALSE(shot.empty()) << tools->captureMessage();
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(std::filesystem::path(shot).parent_path(), game.dataDir() / "Capture");
  EXPECT_EQ(std::filesystem::path(shot).filename().string().find(':'), std::string::npos);
  EXPECT_FALSE(tools->DebugConfigAsJson("NoSuchConfig"));
  PressToggleKey(game);
  ASSERT_FALSE(tools->panel().IsShown());

  // The game goes on: the map's news answered, a round starts and waits for the player.
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  // Over the round too: a piece of the tornado from the boosters page.
  OpenOnPage(game, AdminTools::kBoostersPage);
  tools->boosters().selected = 0;
  ASSERT_TRUE(tools->boosters().AddPcs());
  EXPECT_NE(tools->boosters().Status().find("BoosterTornado Amount: 1"), std::string::npos) << tools->boosters().Status();
  PressToggleKey(game);

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  racing = DeveloperPanelEventOfType(LiveOpsEventType::Racing);
  ASSERT_NE(racing, nullptr);
  EXPECT_TRUE(racing->IsCurrentMetaGameEventActive()) << "the developer run is in the record";
  EXPECT_EQ(racing->Model().currentEventId, racing->AdminEventId());
  EXPECT_EQ(game.Profile()->CurrentGladeId(), glade + 2);
  const auto stored = game.StoredProfile();
  ASSERT_NE(StockOf(stored, BoosterType::BoosterTornado), nullptr);
  EXPECT_EQ((*StockOf(stored, BoosterType::BoosterTornado))["Amount"], 1);
  EXPECT_EQ(StockOf(stored, BoosterType::BoosterExtraCards), nullptr);
  EXPECT_GE(game.Profile()->TotalPlayedLevelsAmount(), played) << "the played count made due is kept";
  ASSERT_NE(game.Profile()->PvpCompetition, nullptr);
  EXPECT_EQ(game.Profile()->PvpCompetition->DefeatTime, defeatTime);

  // The stop holds across a restart: the race stays off until the panel starts it again.
  tools = TillbrookTest::DeveloperPanel();
  OpenOnPage(game, AdminTools::kLiveOpsPage);
  const auto& again = tools->clockShift().events();
  const auto racingAgain =
      std::find_if(again.begin(), again.end(), [](const AdminLiveopsEvent& e) { return e.type == "Racing"; });
  ASSERT_NE(racingAgain, again.end());
  tools->clockShift().SelectEvent(static_cast<size_t>(racingAgain - again.begin()));
  ASSERT_TRUE(tools->clockShift().StopSelectedEvent());
  EXPECT_FALSE(racing->IsCurrentMetaGameEventActive()) << "stopped at once";
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  racing = DeveloperPanelEventOfType(LiveOpsEventType::Racing);
  ASSERT_NE(racing, nullptr);
  EXPECT_FALSE(racing->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(racing->StoppedByAdminButton());
}

// The pages added last, one action each over the game as it ships: the wheel keeps a chosen
// pending prize, the store switches its test purchases, a notification of the table is sent, the
// story page refuses (the glades carry no story here), the farmers' pack offer starts with its dialog, the offer
// wall gets a waiting reward, the deal page shows the round's prediction over a round, and the
// records are reloaded behind the backstage scene with the map back over them. The game goes on
// to a round, and a restart shows what was kept.
TEST(AssembledDeveloperPanel, TheLaterPagesActOverTheGameAndARestartShowsWhatTheyDid) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  GamePlayer& player = game.player();
  AdminTools* tools = TillbrookTest::DeveloperPanel();

  // Wheel: a spin of the free wheel landing on the small coins, collected; then the free wheel's
  // pending prize chosen on the page.
  OpenOnPage(game, AdminTools::kWheelPage);
  WheelOfFortuneTestModule& wheel = tools->wheel();
  ASSERT_FALSE(wheel.Rewards().empty()) << "the wheel's prizes are listed";
  const auto small =
      std::find(wheel.Rewards().begin(), wheel.Rewards().end(), static_cast<int32_t>(RouletteRewardType::CoinsSmall));
  ASSERT_NE(small, wheel.Rewards().end());
  wheel.reward = static_cast<int32_t>(small - wheel.Rewards().begin());
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(wheel.OnApply());
  PressToggleKey(game);
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "WheelOfFortuneDialog"), nullptr);
  player.Step(30);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "OK"));
  ASSERT_TRUE(player.StepUntil([&] { return TillbrookTest::TapDialogAction(player, "COLLECT"); }, 60 * 20));
  ASSERT_TRUE(player.StepUntil([&] { return game.Profile()->Coins() > coins; }, 60 * 10)) << "the small coins are booked";
  ASSERT_TRUE(game.AnswerStartDialogs());
  OpenOnPage(game, AdminTools::kWheelPage);
  wheel.reward = static_cast<int32_t>(wheel.Rewards().size()) - 1;
  const int32_t prize = *wheel.CurrentSelectedReward();
  ASSERT_TRUE(wheel.SetPendingReward());

  // Store: a grid the catalogue lacks refused, its own kept; the test store's purchases switched.
  OpenOnPage(game, AdminTools::kStorePage);
  PricesTestModule& prices = tools->prices();
  prices.gridField = "no_such_grid";
  EXPECT_FALSE(prices.SetGridId());
  prices.gridField = "default";
  ASSERT_TRUE(prices.SetGridId());
  const bool succeeded = prices.succeeds;
  prices.OnChangedSucessToggle(!succeeded);
  EXPECT_EQ(prices.succeeds, !succeeded);

  // Notifications: the table's first one sent through the device's service.
  OpenOnPage(game, AdminTools::kNotificationsPage);
  ASSERT_FALSE(tools->notifications().Options().empty());
  EXPECT_TRUE(tools->notifications().OnClickSendNotification()) << tools->notifications().message;

  // Offers: the farmers' pack started from the sale list, its dialog over the map.
  OpenOnPage(game, AdminTools::kOffersPage);
  OfferStarterTestModule& offers = tools->offerStarter();
  offers.selected = 2;
  ASSERT_EQ(OfferStarterTestModule::Offers()[2].first, "FarmerPack");
  ASSERT_TRUE(offers.StartOffer()) << offers.message;
  offers.selected = 3;
  EXPECT_FALSE(offers.StartOffer()) << "no slot tournament runs";
  PressToggleKey(game);
  player.Step(30);
  ASSERT_TRUE(game.AnswerStartDialogs());

  // Offer wall: a waiting reward stored.
  OpenOnPage(game, AdminTools::kOfferWallPage);
  ASSERT_TRUE(tools->offerWall().SetFakeReward()) << tools->offerWall().status;
  const auto wall = game.StoredProfile()["OfferWallData"];
  const int32_t reward = wall["StoredReward"];
  const std::string fakeId = wall["StoredTransactionId"];
  EXPECT_GE(reward, 700);
  EXPECT_LE(reward, 1199);
  EXPECT_FALSE(fakeId.empty());

  // Story: this game's glades carry no stories, so the page refuses and says so; nothing moves.
  auto profile = game.Profile();
  const int32_t starsAfterStory = profile->Stars();
  OpenOnPage(game, AdminTools::kStoryPage);
  EXPECT_FALSE(tools->story().GoToNextNarrativeDialog());
  EXPECT_EQ(tools->story().message, "No more glades with narrative left");
  EXPECT_EQ(game.Profile()->Stars(), starsAfterStory);

  // Data: the records reloaded behind the backstage scene, the map back over them.
  OpenOnPage(game, AdminTools::kDataPage);
  ASSERT_TRUE(tools->ReloadRecords()) << tools->reloadMessage();
  EXPECT_FALSE(tools->panel().IsShown());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(game.Profile()->Stars(), starsAfterStory) << "the reloaded records are the stored ones";
  tools = TillbrookTest::DeveloperPanel();

  // The game goes on: a round, over which the deal page tells its prediction.
  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  OpenOnPage(game, AdminTools::kDealPage);
  EXPECT_NE(tools->PredictionText().find("Base level prediction is "), std::string::npos) << tools->PredictionText();
  EXPECT_NE(tools->PredictionText().find("Current prediction is "), std::string::npos) << tools->PredictionText();
  // Over the round the reload is refused, and the panel stays open with the reason.
  OpenOnPage(game, AdminTools::kDataPage);
  EXPECT_FALSE(tools->ReloadRecords());
  EXPECT_TRUE(tools->panel().IsShown());
  EXPECT_NE(tools->reloadMessage().find("from the map only"), std::string::npos) << tools->reloadMessage();
  PressToggleKey(game);

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  tools = TillbrookTest::DeveloperPanel();
  OpenOnPage(game, AdminTools::kStorePage);
  EXPECT_EQ(tools->prices().gridField, "default") << "the grid is kept for the store's start";
  PressToggleKey(game);
  const auto wheels = AppManager::GetInheritorsOf<RouletteManager>();
  ASSERT_FALSE(wheels.empty());
  ASSERT_NE(wheels.front()->RouletteData(), nullptr);
  EXPECT_EQ(static_cast<int32_t>(wheels.front()->RouletteData()->PendingReward()), prize);
  const auto stored = game.StoredProfile();
  // The map paid the waiting reward as the game went on: its transaction is the claimed one.
  EXPECT_EQ(stored["OfferWallData"]["LastTransactionId"], fakeId);
  EXPECT_GE(game.Profile()->Stars(), starsAfterStory);
  bool shown = false;
  for (const auto& sale : stored["PaymentHistory"]["showedSales"]) shown = shown || sale["kind"] == "FarmersPack";
  EXPECT_TRUE(shown) << "the started offer is in the purchase history";
}

// The ads page: the no-ads record's count of offers shown is set from its field (a count, 0 or
// more) and kept across a restart.
// The panel opened by its key in the window on the named page, and the window saved as `picture`.
void LookAtPage(AssembledGame& game, const char* page, const std::string& picture) {
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  if (!tools->panel().IsShown()) PressToggleKey(game);
  const auto& pages = tools->panel().pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == page) tools->panel().SelectPage(i);
  game.player().Step(10);
  EXPECT_TRUE(game.SaveWindow(picture));
  PressToggleKey(game);
}

TEST(AssembledDeveloperPanel, ThePanelShowsTheStatsOverlayInTheWindowAndARestartKeepsItsSections) {
  using Corvanta::Core::Stats::StatsData;
  using Corvanta::Core::Stats::StatsRenderingPrefs;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(OnTheMap(game)) << game.windowProblem();
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  EXPECT_FALSE(tools->program().StatsShown()) << "the packaged build record has no console";
  game.player().Step(30);
  EXPECT_GT(StatsData::fps.currentFPS, 0) << "measured whether shown or not";
  EXPECT_GT(StatsData::memoryInfo.sysMemory, 0);
  tools->keyboard().OpenCloseFpsInfo();
  ASSERT_TRUE(tools->program().StatsShown());
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("stats_overlay.png"));
  // The frame rate off: the memory lines alone, after a restart too.
  StatsRenderingPrefs::instance()->SetShowFPS(false);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  tools = TillbrookTest::DeveloperPanel();
  ASSERT_TRUE(tools->program().StatsShown()) << "the developer left it shown";
  const auto* renderer = StatsRenderingPrefs::instance()->statsRenderer();
  EXPECT_FALSE(renderer->showFPS);
  EXPECT_TRUE(renderer->showMemoryInfo);
  ASSERT_EQ(renderer->Layout(540, 960).size(), 2u);
  EXPECT_EQ(renderer->Layout(540, 960)[0].text.rfind("Memory: GPU - ", 0), 0u);
  game.player().Step(10);
  EXPECT_TRUE(game.SaveWindow("stats_overlay_memory_only.png"));
  tools->keyboard().OpenCloseFpsInfo();
  EXPECT_FALSE(tools->program().StatsShown());
}

TEST(AssembledDeveloperPanel, TheAdsPageSetsTheNoAdsRecordsCountWhichARestartKeeps) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(OnTheMap(game)) << game.windowProblem();
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  EXPECT_EQ(controller.NoAdsLastDialogShownDate(), 0) << "the offer is never shown in this game";
  for (const char* bad : {"-1", "x", "", "2.5", "99999999999"}) EXPECT_FALSE(controller.SetNoAdsImpressions(bad)) << bad;
  EXPECT_EQ(controller.NoAdsImpressions(), 0);
  ASSERT_TRUE(controller.SetNoAdsImpressions("7"));
  EXPECT_EQ(game.StoredProfile()["NoAdsData"]["ImpressionsCounter"], 7);
  LookAtPage(game, AdminTools::kAdsPage, "developer_panel_ads.png");
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(TillbrookTest::DeveloperPanel()->controller().NoAdsImpressions(), 7);
}

// The ads page's hang tests hold the game inside the hang guard's mark of the ad service's start or
// of an interstitial. A game killed during the hang leaves the mark, and its next start turns that
// part of the ads off for the run.
TEST(AssembledDeveloperPanel, AGameKilledDuringAnAdsHangTestStartsNextWithThatPartOfTheAdsOff) {
  struct Case {
    const char* mark;
    bool (AdminPanelController::*test)(double);
    bool adsStartOff, interstitialsOff;
  };
  for (const Case& c : {Case{"INITIALISING_ADS", &AdminPanelController::ADInitANR, true, false},
                        Case{"INTERSTITIAL", &AdminPanelController::InterstitialANR, false, true}}) {
    SCOPED_TRACE(c.mark);
    Platform::Testing::TempDir dir;
    const std::filesystem::path data = dir / "data";
    std::vector<int> states;
    int status = 0;
    ASSERT_TRUE(ChildRuns::RunChild<int>(
        [&](int fd) {
          AssembledGame game(data);
          if (!OnTheMap(game)) _exit(4);
          std::thread([&data, fd, mark = std::string(c.mark)] {
            for (;;) {
              auto marker = Platform::ReadFile(data / "ANRdata.txt");
              if (marker && marker->find(mark) != std::string::npos) {
                ChildRuns::Report(fd, 1);
                ChildRuns::Die();
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
          }).detach();
          AdminPanel::RunGuarded([&] { (TillbrookTest::DeveloperPanel()->controller().*c.test)(30); }, "the hang test");
          _exit(3);  // the hang ended before the kill
        },
        states, status));
    ASSERT_TRUE(ChildRuns::KilledBySigkill(status)) << "killed during the hang";
    ASSERT_EQ(states, std::vector<int>{1});

    AssembledGame game(data);
    ASSERT_TRUE(game.Start());
    const auto guards = AppManager::GetInheritorsOf<Corvanta::Ads::ANRDetectorManager>();
    ASSERT_EQ(guards.size(), 1u);
    EXPECT_EQ(guards.front()->IsAdsDisabled(), c.adsStartOff);
    EXPECT_EQ(guards.front()->InterstitialDisabled(), c.interstitialsOff);
    const auto ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>();
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads.front()->IsActive(), !c.adsStartOff) << "the ad service is not started after a hung start";
  }
}

// The missions page: the current task advanced by one and then filled through the game's report of
// a round's result, which the map's next showing counts; four empty rewards added to the record
// leave the map's start to go on as before.
TEST(AssembledDeveloperPanel, TheMissionsPageAdvancesAndFillsTheCurrentTaskAndAddsEmptyRewards) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(OnTheMap(game)) << game.windowProblem();
  ASSERT_TRUE(game.AnswerDialogs());
  LookAtPage(game, AdminTools::kMissionsPage, "developer_panel_missions.png");
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  GameEvent task;
  ASSERT_TRUE(controller.services().missionTask(task)) << "the missions run is on from the install";
  const auto record = controller.services().missionRecord();
  ASSERT_NE(record, nullptr);
  const int32_t completed = record->numberCompletedTask;
  const int32_t value = record->taskValue;
  GamePlayer& player = game.player();
  if (task.Value > 1) {
    ASSERT_TRUE(controller.MissionTaskAddProgress());
    EXPECT_TRUE(player.StepUntil([&] { return record->taskValue == value + 1; }, 60 * 10)) << "one more on the task";
    ASSERT_TRUE(game.AnswerDialogs());
  }
  ASSERT_TRUE(controller.MissionTaskComplete());
  EXPECT_TRUE(player.StepUntil([&] { return record->numberCompletedTask == completed + 1; }, 60 * 10)) << "the task is done";
  ASSERT_TRUE(game.AnswerDialogs()) << "its reward collected";

  const size_t waiting = record->availableRewards.size();
  ASSERT_TRUE(controller.AddSimpleMissionEmptyRewards());
  EXPECT_EQ(record->availableRewards.size(), waiting + 4);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerDialogs());
  EXPECT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return game.player().MapWaitsForPlayer(); }))
      << "the empty rewards hold nothing up";
  const auto after = TillbrookTest::DeveloperPanel()->controller().services().missionRecord();
  ASSERT_NE(after, nullptr);
  for (const MissionReward& reward : after->availableRewards)
    EXPECT_FALSE(reward.Rewards.empty()) << "the empty ones are dropped";
}

// The daily gift's page: the dialog of a chosen day over the map (the run set to that day, nothing
// stamped and nothing paid when its piece is collected), a day that is not a whole number refused.
TEST(AssembledDeveloperPanel, TheDailyGiftPageShowsTheDialogOfAChosenDayAndPaysNothing) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(OnTheMap(game)) << game.windowProblem();
  ASSERT_TRUE(game.AnswerDialogs());
  LookAtPage(game, AdminTools::kDailyGiftPage, "developer_panel_daily_gift.png");
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  const auto stored = [&] { return game.StoredProfile().at("ProgressiveDaily"); };
  const auto before = stored();
  EXPECT_FALSE(controller.ShowDailyGiftDay("six"));
  EXPECT_FALSE(controller.ShowDailyGiftDay("-1"));
  EXPECT_EQ(stored(), before) << "a refused day changes nothing";

  const int32_t coins = game.Profile()->coins;
  ASSERT_TRUE(controller.ShowDailyGiftDay("13"));
  GamePlayer& player = game.player();
  ProgressiveDailyDialog* dialog = nullptr;
  ASSERT_TRUE(player.StepUntil(
      [&] {
        dialog = dynamic_cast<ProgressiveDailyDialog*>(player.TopDialog());
        return dialog && !dialog->IsAppearing();
      },
      60 * 10));
  EXPECT_EQ(dialog->data().CurrentDay, 13);
  EXPECT_EQ(dialog->data().CurrentWeek, 1);
  EXPECT_EQ(dialog->data().DayOfWeek, 6);
  EXPECT_EQ(dialog->data().SetPieces.size(), 8u);
  EXPECT_FALSE(dialog->data().MissedDay);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("developer_panel_daily_gift_day.png"));
  EXPECT_EQ(stored().at("daysInARow"), 13);
  EXPECT_EQ(stored().at("chain"), 0);
  EXPECT_EQ(stored().at("lastCompletedDay"), before.at("lastCompletedDay")) << "not stamped: the day's gift stays as it was";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "COLLECT"));
  ASSERT_TRUE(player.StepUntil([&] { return player.TopDialog() == nullptr; }, 60 * 10)) << "closed, with no reward dialog";
  player.Step(30);
  EXPECT_EQ(game.Profile()->coins, coins);
  EXPECT_EQ(stored().at("daysInARow"), 13) << "nothing paid";

  // Day 0 shows the missed-day text.
  ASSERT_TRUE(controller.ShowDailyGiftDay("0"));
  ASSERT_TRUE(player.StepUntil(
      [&] {
        dialog = dynamic_cast<ProgressiveDailyDialog*>(player.TopDialog());
        return dialog && !dialog->IsAppearing();
      },
      60 * 10));
  EXPECT_TRUE(dialog->data().MissedDay);
}

#endif  // TILLBROOK_DEV_TOOLS

}  // namespace

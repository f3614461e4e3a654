// The missions event in the game as `tillbrook` starts it: the packaged starting calendar's missions
// run is on from the install, its first task (win a level) is finished by a won round, the map's
// badge and mission dialog show the next task, the chest dialog of the reward is opened and
// collected by taps, the coins land once in the stored profile, and a restart neither pays them
// again nor loses them. Moved into a later run of the packaged calendar, a new mission starts; at
// the run's end the mission ends with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "events/missions/MissionDialogs.h"
#include "events/missions/MissionMapAnimations.h"
#include "events/missions/SimpleMissionManager.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;

LiveOpsManager* MissionsModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<SimpleMissionManager> Missions() {
  LiveOpsManager* module = MissionsModule();
  return module ? std::dynamic_pointer_cast<SimpleMissionManager>(module->ManagerOfType("SimpleMission")) : nullptr;
}

using Tillbrook::Game::FrameworkTemplates::TextOf;

// What the map's dialogs showed while a player going on answered them.
struct MissionsSeen {
  std::vector<std::string> missionTexts;     // the mission dialog's task and progress, each time it showed
  std::vector<std::string> missionPictures;  // and the task's picture beside each ("" without one)
  int rewardDialogs = 0;
  std::vector<RewardData> rewards;  // what the mission's chest dialog showed
  int32_t coinsBefore = 0, coinsAfter = 0;
  // In window mode, the first mission dialog and the first chest dialog are saved as pictures
  // under this prefix.
  std::string pictures;
  bool missionPictured = false, chestPictured = false, openPictured = false;
  // The staged missions' dialogs: the template's name and the filled stage marks of each showing.
  std::vector<std::pair<std::string, int>> stagedDialogs;
  int stageMarks = 0;
  int levelStarts = 0;  // level start dialogs a dialog's play button opened
};

// Answers the map's dialogs and lessons as AnswerStartDialogs does, noting the missions' dialogs.
bool AnswerAndNote(AssembledGame& game, MissionsSeen& seen, int maxFrames = 60 * 40) {
  GamePlayer& player = game.player();
  if (!game.PlayUntilMap()) return false;
  BaseDialog* lastChest = nullptr;
  for (int frame = 0; frame < maxFrames; ++frame) {
    auto* dialogs = AppManager::dialogsManager.get();
    BaseDialog* dialog = dialogs ? dialogs->GetCurrentDialog() : nullptr;
    auto* presenters = UiServices::mainStartViewManager.get();
    const bool presenting = presenters && presenters->IsShowing();
    RadevoLevelMapScreen* map = player.Map();
    const bool passing = map && map->hud() && map->hud()->ButtonsLocked();
    if (lastChest && dialog != lastChest) {
      seen.coinsAfter = game.Profile()->Coins();
      lastChest = nullptr;
    }
    if (!dialog && !presenting && !passing) return true;
    if (dialog && !dialog->IsAppearing()) {
      if (auto* mission = dynamic_cast<DefaultMissionDialog*>(dialog)) {
        const std::string text = TextOf(mission->_taskDescriptionText) + " " + TextOf(mission->_progressText);
        if (seen.missionTexts.empty() || seen.missionTexts.back() != text) {
          seen.missionTexts.push_back(text);
          seen.missionPictures.push_back(mission->Picture() ? mission->Picture()->name() : "");
        }
        if (!seen.pictures.empty() && !seen.missionPictured) {
          player.Step(30);  // the backdrop has faded in
          seen.missionPictured = game.SaveWindow(seen.pictures + "_mission_dialog.png");
          continue;  // the dialog is looked at again after the frames
        }
      }
      if (auto* staged = dynamic_cast<EventMissionDialog*>(dialog)) {
        int filled = 0;
        for (const auto& mark : staged->stages)
          if (mark.get() && mark->Completed()) ++filled;
        seen.stageMarks = static_cast<int>(staged->stages.size());
        const std::pair<std::string, int> shown{staged->gameObject().name(), filled};
        if (seen.stagedDialogs.empty() || seen.stagedDialogs.back() != shown) {
          seen.stagedDialogs.push_back(shown);
          if (!seen.pictures.empty()) {
            player.Step(30);
            game.SaveWindow(seen.pictures + "_staged_dialog_" + std::to_string(filled) + ".png");
            continue;
          }
        }
      }
      if (auto* chest = dynamic_cast<ChestRewardDialog*>(dialog);
          chest && dialog != lastChest && chest->data().rewards.size() &&
          chest->gameObject().name().find("MissionRewardDialog") != std::string::npos) {
        ++seen.rewardDialogs;
        seen.rewards = chest->data().rewards;
        seen.coinsBefore = game.Profile()->Coins();
        lastChest = dialog;
        if (!seen.pictures.empty() && !seen.chestPictured) {
          player.Step(30);
          seen.chestPictured = game.SaveWindow(seen.pictures + "_reward_dialog.png");
          continue;
        }
      }
      // The staged mission's play button opened the level start; the player stays on the map.
      if (dialog->ClassName() == LevelStartDialog::kClassName) {
        ++seen.levelStarts;
        game.AnswerMapDialog(*dialog);
        player.Step(10);
        continue;
      }
      if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) {
        player.TapButton(*button);
        // The opened chest, its rewards shown, once.
        if (dialog == lastChest && !seen.pictures.empty() && !seen.openPictured) {
          player.Step(90);
          seen.openPictured = game.SaveWindow(seen.pictures + "_reward_open.png");
          continue;
        }
      }
    }
    // The map's lessons: the harvest's waits for its button, a tip closes at a touch on its shade.
    if (Platform::Button* harvest = !dialog ? player.HarvestLessonButton() : nullptr) {
      player.TapButton(*harvest);
      player.Step(10);
      continue;
    }
    Platform::SceneObject* overlay = map && map->hud() ? map->hud()->Overlay.get() : nullptr;
    if (!dialog && overlay)
      for (auto* pointer : overlay->GetComponentsInChildren<LightPointer>())
        if (auto* shade = pointer->LeftTop.get(); shade && shade->gameObject().activeInHierarchy())
          if (auto* button = shade->gameObject().GetComponent<Platform::Button>()) player.TapButton(*button);
    player.Step(10);
  }
  auto* dialogs = AppManager::dialogsManager.get();
  BaseDialog* dialog = dialogs ? dialogs->GetCurrentDialog() : nullptr;
  RadevoLevelMapScreen* map = player.Map();
  game.SaveWindow("missions_not_at_rest.png");
  ADD_FAILURE() << "the map did not come to rest: on top " << (dialog ? dialog->gameObject().name() : std::string("nothing"))
                << ", presenting " << (UiServices::mainStartViewManager.get() && UiServices::mainStartViewManager->IsShowing())
                << ", HUD locked " << (map && map->hud() && map->hud()->ButtonsLocked());
  return false;
}

MissionBadge* MissionsBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<MissionBadgeContainer>(map->hud(), MissionBadgeContainer::kSlotName);
  return slot ? dynamic_cast<MissionBadge*>(slot->Badge()) : nullptr;
}

// The packaged calendar's first missions run a good week after the install (the starting runs are
// over by then); none when the calendar has none.
// The first missions run over a week after the install with that skin (none: the repeating missions).
const EventCalendarEntry* LaterMissionsRun(const UserProfileData& profile, const std::string& skin = {}) {
  const int64_t installDay = TimeTools::UtcDayStart(profile.InstallTime());
  auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<EventsCalendarConfig>();
  if (!calendar) return nullptr;
  const EventCalendarEntry* run = nullptr;
  for (const auto& [id, entry] : calendar->map)
    if (entry.Type == LiveOpsEventType::SimpleMission && entry.Skin == skin &&
        entry.StartTimestamp > installDay + 8 * TimeTools::kMsPerDay && (!run || entry.StartTimestamp < run->StartTimestamp))
      run = &entry;
  return run;
}

// The game's clock moved to `ms` (real time), a second past it.
void MissionsMoveClockTo(TillbrookTest::ClockGuard& clock, int64_t ms) {
  clock.clock->shiftSeconds += (ms - TimeManager::Now()) / 1000 + 1;
}

TEST(AssembledMissions, AWonRoundFinishesTheTaskTheBadgeAndDialogShowItAndTheRewardLandsOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  const auto missions = Missions();
  ASSERT_NE(missions, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return missions->ActiveMission() != nullptr; }, 60 * 5))
      << "the starting calendar's missions run is on from the install";
  EXPECT_EQ(missions->Model().currentEventId, "tut_simplemission_1");
  ASSERT_EQ(missions->ActiveMission()->CurrentTaskData()->MissionEventType, MissionEventType::LevelComplete);
  EXPECT_EQ(game.StoredProfile()["Missions"]["missionId"], "default_1");

  // The first round, won (its end as a win's: the win scene, then the results to the events).
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  ASSERT_NE(round->endGameManager(), nullptr);
  round->endGameManager()->TestEndGame(true, false);
  MissionsSeen seen;
  ASSERT_TRUE(AnswerAndNote(game, seen));
  const auto profile = game.Profile();
  EXPECT_EQ(profile->Missions->numberCompletedTask, 2) << "the task finished on the map and the next one began";
  ASSERT_NE(missions->ActiveMission(), nullptr);
  const MissionTaskData* next = missions->ActiveMission()->CurrentTaskData();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->MissionEventType, MissionEventType::GetStars);
  ASSERT_FALSE(seen.missionTexts.empty()) << "the mission dialog showed";

  // The badge in the HUD's mission slot shows the task now running.
  MissionBadge* badge = MissionsBadge(game);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  EXPECT_EQ(TextOf(badge->_progressText), "0/3");
  EXPECT_EQ(TextOf(badge->_header), "Stars");
  EXPECT_FALSE(TextOf(badge->timeLabel).empty());

  // The reward: offered by the map's popups, or by a tap on the badge; opened and collected by taps.
  if (seen.rewardDialogs == 0) {
    ASSERT_FALSE(profile->Missions->availableRewards.empty()) << "kept in the profile until collected";
    EXPECT_FALSE(game.StoredProfile()["Missions"]["availableRewards"].empty());
    auto* button = badge->gameObject().GetComponent<Platform::Button>();
    ASSERT_NE(button, nullptr);
    player.Step(30);
    ASSERT_TRUE(player.TapButton(*button));
    ASSERT_TRUE(AnswerAndNote(game, seen));
  }
  ASSERT_EQ(seen.rewardDialogs, 1) << "one chest for the one task";
  ASSERT_EQ(seen.rewards.size(), 1u);
  EXPECT_EQ(seen.rewards.front().RewardType, RewardTypes::coins);
  const int32_t paid = seen.rewards.front().Count;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(seen.coinsAfter - seen.coinsBefore, paid) << "the coins landed once";
  EXPECT_TRUE(profile->Missions->availableRewards.empty());
  EXPECT_TRUE(game.StoredProfile()["Missions"]["availableRewards"].empty());
  EXPECT_EQ(game.StoredProfile()["coins"].get<int>(), profile->Coins()) << "stored as booked";
  const int32_t coins = profile->Coins();
  ASSERT_GE(seen.missionTexts.size(), 1u);
  EXPECT_NE(seen.missionTexts.back().find("0/3"), std::string::npos) << seen.missionTexts.back();
  EXPECT_EQ(seen.missionPictures.back(), "MissionPictureStars") << "the dialog pictures the task now running";

  // A restart: the reward is not offered again and not lost; the mission goes on.
  ASSERT_TRUE(game.Restart(1));
  MissionsSeen again;
  ASSERT_TRUE(AnswerAndNote(game, again));
  EXPECT_EQ(again.rewardDialogs, 0) << "collected once";
  EXPECT_TRUE(again.missionTexts.empty()) << "the mission as the player saw it is not shown again: "
                                          << (again.missionTexts.empty() ? std::string() : again.missionTexts.front());
  EXPECT_FALSE(game.StoredProfile()["Missions"]["seenNotice"].get<std::string>().empty());
  EXPECT_EQ(game.Profile()->Coins(), coins);
  EXPECT_TRUE(game.Profile()->Missions->availableRewards.empty());
  ASSERT_NE(Missions()->ActiveMission(), nullptr);
  EXPECT_EQ(Missions()->ActiveMission()->CurrentTaskData()->MissionEventType, MissionEventType::GetStars) << "resumed";
  EXPECT_EQ(game.Profile()->Missions->numberCompletedTask, 2);

  // Its badge still shows it at a tap; a task that moves on is shown at the next start.
  MissionBadge* shown = MissionsBadge(game);
  ASSERT_NE(shown, nullptr);
  // Tapped as a player would once the map has settled (a tap the map's lock takes is tapped again).
  for (int tap = 0; tap < 3 && again.missionTexts.empty(); ++tap) {
    game.player().Step(30);
    ASSERT_TRUE(game.player().TapButton(*shown->gameObject().GetComponent<Platform::Button>()));
    ASSERT_TRUE(AnswerAndNote(game, again));
  }
  EXPECT_EQ(again.missionTexts.size(), 1u) << "the badge's tap shows the mission";
  game.Profile()->Missions->taskValue = 1;
  game.Profile()->Missions->Notify();
  ASSERT_TRUE(game.Restart(1));
  MissionsSeen moved;
  ASSERT_TRUE(AnswerAndNote(game, moved));
  ASSERT_EQ(moved.missionTexts.size(), 1u) << "a mission moved on since it was seen is shown at the start";
  EXPECT_NE(moved.missionTexts.front().find("1/3"), std::string::npos) << moved.missionTexts.front();
}

TEST(AssembledMissions, ALaterRunOfTheCalendarStartsANewMissionThatEndsWithTheRun) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(1));
  const auto profile = game.Profile();
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterMissionsRun(*profile);
  ASSERT_NE(run, nullptr);
  const auto moveTo = [&](int64_t ms) { MissionsMoveClockTo(clock, ms); };
  const int32_t missionsBefore = profile->Missions->numberCompletedMission;

  moveTo(run->StartTimestamp + shift + TimeTools::kMsPerHour);
  MissionsModule()->Tick();
  const auto missions = Missions();
  ASSERT_TRUE(missions->IsCurrentMetaGameEventActive());
  EXPECT_EQ(missions->Model().currentEventId, run->ID);
  ASSERT_NE(missions->ActiveMission(), nullptr);
  EXPECT_EQ(profile->Missions->numberCompletedMission, missionsBefore + 1) << "a new run, a new mission";
  EXPECT_EQ(profile->Missions->endTime, static_cast<double>((run->EndTimestamp + shift) / 1000)) << "it lasts the run";

  moveTo(run->EndTimestamp + shift);
  MissionsModule()->Tick();
  game.player().Step(2);
  EXPECT_FALSE(missions->IsCurrentMetaGameEventActive());
  EXPECT_EQ(missions->ActiveMission(), nullptr);
  EXPECT_EQ(game.StoredProfile()["Missions"]["missionType"].get<int>(), 0) << "the mission ended with the run";
}

// The windowed game after its first round: the round (its lessons' veils swallow taps) ends as a
// won one; then the map's dialogs are answered.
void StartInAWindowPastTheFirstRound(AssembledGame& game, MissionsSeen& seen) {
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(3)) << "no window: " << game.windowProblem();
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  ASSERT_NE(player.Round(), nullptr);
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(AnswerAndNote(game, seen));
}

// The clock moved two hours into the first later missions run with that skin: its missions, running.
std::shared_ptr<SimpleMissionManager> IntoALaterRun(TillbrookTest::ClockGuard& clock, const UserProfileData& profile,
                                                    const std::string& skin) {
  const int64_t shift = TimeTools::NormalizeShift(profile.InstallTimeRounded());
  const EventCalendarEntry* run = LaterMissionsRun(profile, skin);
  EXPECT_NE(run, nullptr) << "the calendar has a run with the skin \"" << skin << "\"";
  if (!run) return nullptr;
  MissionsMoveClockTo(clock, run->StartTimestamp + shift + 2 * TimeTools::kMsPerHour);
  MissionsModule()->Tick();
  auto missions = Missions();
  EXPECT_NE(missions, nullptr);
  if (missions) {
    EXPECT_EQ(missions->Model().currentEventId, run->ID);
  }
  return missions;
}

// In a window, with the clock moved into a later missions run: the run's new mission is shown by the
// map's start of screen, rounds played by the bot count toward its task until it is finished, the
// badge shows the task's progress and then the next task, the chest dialog pays the task's reward
// once, and a restart over the same data folder reads the mission and the paid reward back.
TEST(AssembledMissions, InALaterRunRoundsPlayedByTheBotFinishATaskShownOnTheBadgeAndPaidOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  MissionsSeen start;
  ASSERT_NO_FATAL_FAILURE(StartInAWindowPastTheFirstRound(game, start));
  GamePlayer& player = game.player();
  // The first task's reward, when the map's popups did not offer it, is collected from the badge.
  if (!game.Profile()->Missions->availableRewards.empty()) {
    MissionBadge* badge = MissionsBadge(game);
    ASSERT_NE(badge, nullptr);
    player.Step(30);
    ASSERT_TRUE(player.TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
    ASSERT_TRUE(AnswerAndNote(game, start));
  }
  ASSERT_TRUE(game.Profile()->Missions->availableRewards.empty());

  const auto profile = game.Profile();
  const auto missions = IntoALaterRun(clock, *profile, "");
  ASSERT_TRUE(missions && !HasFailure());
  ASSERT_NE(missions->ActiveMission(), nullptr);
  const int32_t task = profile->Missions->numberCompletedTask;
  const MissionTaskData running = *missions->ActiveMission()->CurrentTaskData();
  // The badge follows the new mission at once.
  player.Step(30);
  MissionBadge* badge = MissionsBadge(game);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(TextOf(badge->_progressText), "0/" + std::to_string(running.TargetValue));
  EXPECT_FALSE(TextOf(badge->_header).empty());
  EXPECT_TRUE(game.SaveWindow("missions_badge_running.png"));

  // Rounds by the bot until the task is finished; each time back on the map its popups are answered.
  MissionsSeen seen;
  seen.pictures = "missions";
  int rounds = 0;
  while (profile->Missions->numberCompletedTask == task && rounds < 10) {
    player.Step(60);
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds << ": scene " << player.ActiveScene() << ", on top "
                                  << (player.TopDialog() ? player.TopDialog()->ClassName() : std::string("nothing"))
                                  << ", map waits " << player.MapWaitsForPlayer() << ", locked "
                                  << AppManager::sceneLockManager->IsLockedTouch();
    ASSERT_TRUE(game.PlayRoundToItsEnd()) << "round " << rounds;
    ++rounds;
    ASSERT_TRUE(AnswerAndNote(game, seen)) << "round " << rounds;
    badge = MissionsBadge(game);
    ASSERT_NE(badge, nullptr);
  }
  ASSERT_GT(profile->Missions->numberCompletedTask, task) << "no task finished in " << rounds << " rounds";
  // The map played the counter, the finished task and the next task's start on the badge.
  std::vector<std::string> steps;
  for (const auto& a : AppManager::mainActionManager->GetAllActions<FXAction>())
    if (a->type.rfind("SHOW_MISSION_BADGE", 0) == 0) steps.push_back(a->type);
  const auto at = [&](const char* type) { return std::find(steps.begin(), steps.end(), type) - steps.begin(); };
  ASSERT_LT(at(MissionActionTypes::SHOW_MISSION_BADGE_START), static_cast<long>(steps.size())) << ::testing::PrintToString(steps);
  EXPECT_LT(at(MissionActionTypes::SHOW_MISSION_BADGE_PROGRESS), at(MissionActionTypes::SHOW_MISSION_BADGE_COMPLETE));
  EXPECT_LT(at(MissionActionTypes::SHOW_MISSION_BADGE_COMPLETE), at(MissionActionTypes::SHOW_MISSION_BADGE_START));
  EXPECT_EQ(MissionMapAnimationManager::PendingSteps(), 0) << "all played";
  ASSERT_NE(MissionsBadge(game), nullptr);
  EXPECT_EQ(MissionsBadge(game)->LastClip(), MissionBadge::IDLE) << "the last step ended idle";
  // The reward waits in the record until the map's popups offer it, or the badge is tapped.
  if (seen.rewardDialogs == 0) {
    ASSERT_EQ(profile->Missions->availableRewards.size(), 1u);
    EXPECT_EQ(game.StoredProfile()["Missions"]["availableRewards"].size(), 1u);
    MissionBadge* slot = MissionsBadge(game);
    ASSERT_NE(slot, nullptr);
    player.Step(30);
    ASSERT_TRUE(player.TapButton(*slot->gameObject().GetComponent<Platform::Button>()));
    ASSERT_TRUE(AnswerAndNote(game, seen));
  }
  EXPECT_EQ(seen.rewardDialogs, 1) << "one chest for the one task";
  ASSERT_FALSE(seen.rewards.empty());
  int32_t coins = 0;
  for (const auto& r : seen.rewards)
    if (r.RewardType == RewardTypes::coins) coins += r.Count;
  EXPECT_EQ(seen.coinsAfter - seen.coinsBefore, coins) << "the chest's coins landed once";
  EXPECT_TRUE(profile->Missions->availableRewards.empty());
  EXPECT_TRUE(game.StoredProfile()["Missions"]["availableRewards"].empty());

  // The badge and the dialog show the next task, not yet begun.
  const MissionTaskData* next = missions->ActiveMission()->CurrentTaskData();
  ASSERT_NE(next, nullptr);
  const std::string nextProgress = "0/" + std::to_string(next->TargetValue);
  EXPECT_EQ(TextOf(badge->_progressText), nextProgress);
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  ASSERT_FALSE(seen.missionTexts.empty());
  EXPECT_NE(seen.missionTexts.back().find(nextProgress), std::string::npos) << seen.missionTexts.back();
  EXPECT_NE(TextOf(badge->_header), "") << "the next task's kind";
  EXPECT_TRUE(game.SaveWindow("missions_badge_next.png"));
  EXPECT_TRUE(seen.missionPictured && seen.chestPictured);

  // A restart over the same data folder: the mission goes on at the same task; nothing is paid again.
  const int32_t coinsNow = profile->Coins();
  const nlohmann::json stored = game.StoredProfile()["Missions"];
  ASSERT_TRUE(game.Restart(3));
  MissionsSeen again;
  ASSERT_TRUE(AnswerAndNote(game, again));
  EXPECT_EQ(again.rewardDialogs, 0);
  EXPECT_EQ(game.Profile()->Coins(), coinsNow);
  ASSERT_NE(Missions()->ActiveMission(), nullptr);
  EXPECT_EQ(game.Profile()->Missions->numberCompletedTask, stored["numberCompletedTask"].get<int32_t>());
  EXPECT_EQ(game.Profile()->Missions->missionId, stored["missionId"].get<std::string>());
  EXPECT_EQ(Missions()->ActiveMission()->CurrentTaskData()->MissionEventType, next->MissionEventType);
  MissionBadge* after = MissionsBadge(game);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(TextOf(after->_progressText), nextProgress);
}

// In a window, a run with the fair's skin: the staged mission comes in place of the repeating one,
// with its own dialog and a mark per stage; rounds the bot plays finish the first stage's task, whose
// mark is then filled and whose chest pays once; the second stage's task follows, and a restart over
// the same data folder rebuilds the staged mission at that stage.
TEST(AssembledMissions, ASkinnedRunBringsTheStagedMissionWhoseFirstStageRoundsFinishAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  MissionsSeen start;
  ASSERT_NO_FATAL_FAILURE(StartInAWindowPastTheFirstRound(game, start));
  GamePlayer& player = game.player();

  const auto profile = game.Profile();
  const auto missions = IntoALaterRun(clock, *profile, "harvestfair");
  ASSERT_TRUE(missions && !HasFailure());
  ASSERT_EQ(profile->Missions->missionType, MissionType::Event);
  EXPECT_EQ(profile->Missions->missionId, "harvestfair_1");
  EXPECT_EQ(profile->Missions->stageIndex, 1);
  const size_t waiting = profile->Missions->availableRewards.size();

  MissionsSeen seen;
  seen.pictures = "missions_fair";
  int rounds = 0;
  while (profile->Missions->stageIndex == 1 && rounds < 8) {
    player.Step(60);
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds;
    ASSERT_TRUE(game.PlayRoundToItsEnd()) << "round " << rounds;
    ++rounds;
    ASSERT_TRUE(AnswerAndNote(game, seen)) << "round " << rounds;
  }
  ASSERT_EQ(profile->Missions->stageIndex, 2) << "the first stage was not finished in " << rounds << " rounds";
  ASSERT_FALSE(seen.stagedDialogs.empty()) << "the staged mission's dialog was shown";
  EXPECT_EQ(seen.stagedDialogs.front(), (std::pair<std::string, int>{"EventMissionDialog_HarvestFair", 0}));
  EXPECT_EQ(seen.stageMarks, 3) << "a mark per stage";
  EXPECT_GE(seen.levelStarts, 1) << "the dialog's play button opens the level start";
  // Its finished stage's chest, from the waiting list, once.
  if (seen.rewardDialogs == 0 && profile->Missions->availableRewards.size() > waiting) {
    MissionBadge* badge = MissionsBadge(game);
    ASSERT_NE(badge, nullptr);
    player.Step(30);
    ASSERT_TRUE(player.TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
    ASSERT_TRUE(AnswerAndNote(game, seen));
  }
  EXPECT_EQ(seen.rewardDialogs, static_cast<int>(waiting) + 1) << "what waited before, then the stage's chest";
  EXPECT_TRUE(profile->Missions->availableRewards.empty());
  EXPECT_EQ(seen.stagedDialogs.back().second, 1) << "the dialog after the stage shows its mark filled";

  const nlohmann::json stored = game.StoredProfile()["Missions"];
  EXPECT_EQ(stored["missionType"].get<int>(), static_cast<int>(MissionType::Event));
  EXPECT_EQ(stored["stageIndex"].get<int>(), 2);
  const int32_t coinsNow = profile->Coins();
  ASSERT_TRUE(game.Restart(3));
  MissionsSeen again;
  ASSERT_TRUE(AnswerAndNote(game, again));
  EXPECT_EQ(again.rewardDialogs, 0) << "nothing is paid again";
  EXPECT_EQ(game.Profile()->Coins(), coinsNow);
  ASSERT_NE(dynamic_cast<EventMission*>(Missions()->ActiveMission()), nullptr) << "rebuilt as the staged mission";
  EXPECT_EQ(game.Profile()->Missions->stageIndex, 2);
  EXPECT_EQ(Missions()->ActiveMission()->CurrentTaskData()->Difficulty, TaskDifficulty::Medium);

#ifdef TILLBROOK_DEV_TOOLS
  // The developer panel's "Complete mission" ends the staged mission from its second stage: the
  // mission counts as completed once and its second run begins at stage 1.
  AdminTools* panel = FindDeveloperPanel(AppManager::Instance()->gameObject());
  ASSERT_NE(panel, nullptr);
  const int32_t completedMissions = game.Profile()->Missions->numberCompletedMission;
  ASSERT_TRUE(panel->controller().MissionComplete());
  EXPECT_TRUE(
      game.player().StepUntil([&] { return game.Profile()->Missions->numberCompletedMission == completedMissions + 1; }, 60 * 10))
      << "the mission is completed when the map counts the filled task";
  MissionsSeen completed;
  ASSERT_TRUE(AnswerAndNote(game, completed));
  ASSERT_NE(dynamic_cast<EventMission*>(Missions()->ActiveMission()), nullptr) << "the fair runs a second time";
  EXPECT_EQ(game.Profile()->Missions->stageIndex, 1);
#endif
}

}  // namespace

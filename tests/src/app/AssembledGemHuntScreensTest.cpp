// The gem hunt's screens in the game as it ships, in the window: with the clock moved into a run of
// the packaged calendar, a round carries gems that a tap collects; back on the map a tap on the run's
// badge opens the leaderboard, which plays its sequence with its close button locked: the pending
// gems fill the first stage, whose chest opens over the dialog and pays once it is collected, then
// the player's standing is kept. When the run is over the map opens the leaderboard by itself: the
// place's prize comes in its chest and the dialog closes itself; started again over the same data,
// the prize is not paid a second time and the leaderboard does not come back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "events/gemhunt/GemHuntDialogs.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/gemhunt/GemHuntViews.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/DialogLayout.h"
#include "src/app/GemHuntRuns.h"
#include "src/app/RoundDialogs.h"
#include "src/app/TournamentRuns.h"
#include "ui/components/ProgressBar.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::GemHunt;
using TillbrookTest::LaidOutWithoutOverlap;

#ifdef TILLBROOK_DEV_TOOLS

GemHuntLeaderboardDialog* Leaderboard(GamePlayer&) {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  if (!dialogs) return nullptr;
  for (auto* d : dialogs->gameObject().GetComponentsInChildren<GemHuntLeaderboardDialog>(true))
    if (!d->IsClosed()) return d;
  return nullptr;
}

// Plays the open leaderboard's sequence as a player does: every chest over it is opened and
// collected by taps; true when the sequence ended (or the dialog went) within the frames.
bool PlayTheSequence(GamePlayer& player, int& chests, int maxFrames = 60 * 60, const std::function<void()>& eachFrame = {}) {
  return player.StepUntil(
      [&] {
        GemHuntLeaderboardDialog* board = Leaderboard(player);
        if (!board) return true;
        if (!board->IsSequenceRunning()) return true;
        if (eachFrame) eachFrame();
        BaseDialog* top = player.TopDialog();
        if (auto* chest = dynamic_cast<ChestRewardDialog*>(top)) {
          if (Platform::Button* b = GamePlayer::GoingOnButton(*chest)) {
            if (chest->state() == ChestRewardDialog::State::ReadyToCollect) ++chests;
            player.TapButton(*b);
          }
        } else if (auto* introduction = dynamic_cast<TournamentIntroducingLeaderboardDialog*>(top);
                   introduction && !introduction->IsAppearing() && !introduction->IsClosed()) {
          if (Platform::Button* b = GamePlayer::GoingOnButton(*introduction)) player.TapButton(*b);
        }
        return false;
      },
      maxFrames);
}

// The level-start dialog of a run shows the gem hunt's badge in its row, with the bag the streak
// brings, under the dialog's buttons and covering none; a tap on it tells every bag; Play still
// starts the round.
TEST(AssembledGemHuntScreens, TheLevelStartShowsTheRunsBadgeWhoseTapTellsTheBags) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  GamePlayer& player = game.player();
  TillbrookTest::IntoAGemHuntRun(game, clock, session);
  if (HasFatalFailure()) return;
  // The map's own dialogs come first (the run's welcome among them), as a player answers them
  // before pressing play; a tap right after a dialog's is dropped by the tap guard.
  LevelStartDialog* start = nullptr;
  for (int attempt = 0; attempt < 3 && !start; ++attempt) {
    ASSERT_TRUE(game.AnswerStartDialogs());
    ASSERT_TRUE(player.StepUntil([&] { return player.MapWaitsForPlayer(); }, 60 * 20));
    ASSERT_TRUE(player.TapButton(*player.Map()->playButton()));
    start = dynamic_cast<LevelStartDialog*>(TillbrookTest::WaitForDialog(player, LevelStartDialog::kClassName, 60 * 2));
  }
  ASSERT_NE(start, nullptr) << "the play button opened the level start";
  player.Step(30);
  // Every running event with a badge there has one (the calendar runs the battle pass too), the
  // gem hunt's first by its lower priority.
  ASSERT_FALSE(start->eventBadgeButtons().empty()) << "the running gem hunt's badge";
  for (const auto& b : start->eventBadgeButtons()) {
    ASSERT_NE(b.get(), nullptr);
    EXPECT_TRUE(b->gameObject().activeInHierarchy());
  }
  DialogButton* badge = start->eventBadgeButtons().front().get();
  ASSERT_NE(badge->buttonAction(), nullptr);
  EXPECT_EQ(badge->buttonAction()->GetAction(), GemHuntManager::kBadgeLevelStartName);
  auto* label = badge->gameObject().GetComponentInChildren<Platform::TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->text().find(std::to_string(GemHunt()->GetCurrentMultiplier())), std::string::npos)
      << "the badge tells the streak's bag: " << label->text();
  EXPECT_TRUE(LaidOutWithoutOverlap(game, *start));
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_level_start.png"));

  auto* button = badge->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(player.TapButton(*button));
  auto bags = [&] {
    auto* top = dynamic_cast<GemHuntTextDialog*>(player.TopDialog());
    return top && top->IsStarted() && !top->IsAppearing() && top->LitBag() == GemHunt()->GetCurrentMultiplier();
  };
  ASSERT_TRUE(player.StepUntil(bags, 60 * 3)) << "the tap tells the bags, over the level start";
  player.Step(30);
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_level_start_bags.png"));
  Platform::Button* ok = GamePlayer::GoingOnButton(*player.TopDialog());
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(player.TapButton(*ok));
  ASSERT_TRUE(player.StepUntil([&] { return player.TopDialog() == start; }, 60 * 3)) << "the level start is back on top";
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (player.Round()) return true;
        if (player.TopDialog() == start) TillbrookTest::TapDialogAction(player, kStartGameAction);
        player.Step(20);
        return false;
      },
      60 * 20))
      << "Play starts the round";
}

TEST(AssembledGemHuntScreens, TheLeaderboardPlaysItsStagesByTapsAndTheRunsPrizeIsPaidOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  GamePlayer& player = game.player();
  TillbrookTest::WinARoundInAGemHuntRun(game, clock, session);
  if (HasFatalFailure()) return;
  auto stored = [&] { return game.StoredProfile().at("GemHuntUserData"); };
  // The run's welcome comes first on the map.
  auto welcome = [&] {
    auto* top = dynamic_cast<GemHuntTextDialog*>(player.TopDialog());
    return top && top->ClassName() == GemHuntTextDialog::kClassName && top->IsStarted() && !top->IsAppearing();
  };
  EXPECT_TRUE(game.AnswerUntil(welcome, [](const BaseDialog& d) { return d.ClassName() == GemHuntTextDialog::kClassName; }))
      << "the run's welcome shows";
  if (welcome()) {
    player.Step(20);
    EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_welcome.png"));
  }
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(stored().at("introShowed"), true) << "the welcome was seen, for this run";

  // A round with gems on its cards: a tap on a gem card collects its gems; the round is won.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr);
  ASSERT_FALSE(part->ItemsManager()->ItemsMap().empty()) << "gems lie on the field's cards";
  player.Step(30);
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_round.png"));
  const CardPtr card = TillbrookTest::DrawUntilAGemCardMayBePlayed(player, *round, *part);
  ASSERT_TRUE(card) << "no gem card came to be played";
  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  const int32_t haul = part->CollectedItems();
  ASSERT_GT(haul, 0) << "the tap collected the card's gems";
  const int32_t pendingBefore = game.Profile()->GemHuntUserData->pendingCollectedPoints;
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("pendingCollectedPoints"), pendingBefore + haul) << "the haul is written with the win";
  ASSERT_TRUE(game.PlayUntilMap());
  // What the map shows first is answered as a player going on does (a leaderboard among it plays).
  game.AnswerStartDialogs();
  player.Step(60);

  // Not in the contest yet: the badge fills a bar with the run's gems toward the entry threshold,
  // and its tap tells the rules in place of a board the player has no place on.
  auto* mapSlot = GUILevelMapHUD::BadgeSlot<GemHuntBadgeContainer>(player.Map()->hud(), GemHuntBadgeContainer::kSlotName);
  ASSERT_NE(mapSlot, nullptr);
  auto* gemBadge = dynamic_cast<GemHuntTournamentBadge*>(mapSlot->Badge());
  ASSERT_NE(gemBadge, nullptr);
  {
    const GemHuntUserData& r = *game.Profile()->GemHuntUserData;
    const int32_t threshold = GemHunt()->GemConfig()->PointsNeedToStart;
    ASSERT_FALSE(r.participationRewardApplied);
    ASSERT_LT(r.currentCollectedPoints + r.pendingCollectedPoints, threshold);
    EXPECT_TRUE(gemBadge->IsPreparedStateShown());
    ASSERT_NE(gemBadge->_preparedBar.get(), nullptr);
    EXPECT_FLOAT_EQ(gemBadge->_preparedBar->target(),
                    static_cast<float>(r.currentCollectedPoints + r.pendingCollectedPoints) / static_cast<float>(threshold));
    EXPECT_FALSE(gemBadge->_startedState->activeSelf()) << "no place before the contest";
    player.Step(30);
    EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_badge_before_the_contest.png"));
    ASSERT_TRUE(player.TapButton(*gemBadge->gameObject().GetComponent<Platform::Button>()));
    BaseDialog* info = TillbrookTest::WaitForDialog(player, GemHuntTextDialog::kClassName, 60 * 5);
    ASSERT_NE(info, nullptr) << "the tap tells the rules";
    EXPECT_NE(info->gameObject().name().find("GemHuntInfoDialog"), std::string::npos) << info->gameObject().name();
    EXPECT_EQ(Leaderboard(player), nullptr);
    ASSERT_TRUE(game.AnswerStartDialogs());
    ASSERT_TRUE(player.StepUntil([&] { return player.MapWaitsForPlayer(); }, 60 * 10));
    player.Step(120);  // past the badge's guard against double taps
  }

  // A won duel's gems complete the first stage (the duels pay gems through the same entry).
  const GemHuntConfig& config = *GemHunt()->GemConfig();
  ASSERT_FALSE(config.ProgressStages.empty());
  GemHuntUserData& record = *game.Profile()->GemHuntUserData;
  const int32_t toFirstStage =
      config.ProgressStages.front().Coast - record.currentCollectedPoints - record.pendingCollectedPoints;
  if (toFirstStage > 0) GemHunt()->ApplyCollectedCurrency(toFirstStage + 3);
  const int32_t total = record.currentCollectedPoints + record.pendingCollectedPoints;
  ASSERT_TRUE(GemHunt()->IsPendingStageReward());
  // The gems crossed the entry threshold: its reward waits for its chest, nothing paid it yet.
  ASSERT_TRUE(GemHunt()->IsPendingParticipationReward());
  EXPECT_EQ(stored().at("participationRewardApplied"), false);
  const int32_t coinsBefore = game.Profile()->coins;

  // The badge's tap opens the leaderboard, whose close button is locked while it plays.
  auto* slot = GUILevelMapHUD::BadgeSlot<GemHuntBadgeContainer>(player.Map()->hud(), GemHuntBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->Badge(), nullptr);
  auto* badgeButton = slot->Badge()->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(badgeButton, nullptr);
  if (!Leaderboard(player)) {
    ASSERT_TRUE(player.TapButton(*badgeButton));
  }
  ASSERT_TRUE(player.StepUntil([&] { return Leaderboard(player) != nullptr; }, 60 * 5)) << "the tap opened the leaderboard";
  GemHuntLeaderboardDialog* board = Leaderboard(player);
  ASSERT_TRUE(board->IsSequenceRunning());
  ASSERT_NE(board->_closeButton.get(), nullptr);
  EXPECT_FALSE(board->_closeButton->IsInteractable()) << "locked while the sequence plays";
  ASSERT_TRUE(player.StepUntil([&] { return dynamic_cast<ChestRewardDialog*>(player.TopDialog()) != nullptr; }, 60 * 10))
      << "the participation reward's chest opens over the dialog";
  EXPECT_EQ(board->step(), GemHuntLeaderboardDialog::Step::Participation) << "before the stages fill";
  EXPECT_EQ(static_cast<ChestRewardDialog*>(player.TopDialog())->data().chestType, GemHuntManager::kParticipationChest);
  player.Step(40);
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_participation_chest.png"));
  int chests = 0;
  bool stageShot = false;
  int introductions = 0;
  TournamentIntroducingLeaderboardDialog* seenIntroduction = nullptr;
  auto where = [&] {
    GemHuntLeaderboardDialog* b = Leaderboard(player);
    BaseDialog* top = player.TopDialog();
    auto* chest = dynamic_cast<ChestRewardDialog*>(top);
    return std::string("step ") + std::to_string(b ? static_cast<int>(b->step()) : -1) + ", top " +
           (top ? top->ClassName() : std::string("none")) +
           (chest ? ", chest state " + std::to_string(static_cast<int>(chest->state())) : "");
  };
  const bool played = PlayTheSequence(player, chests, 60 * 60, [&] {
    // The player has just entered the board: once the entry's chest is paid, the board is
    // introduced over it, before the stages fill.
    if (auto* introduction = dynamic_cast<TournamentIntroducingLeaderboardDialog*>(player.TopDialog());
        introduction && introduction != seenIntroduction && !introduction->IsAppearing() && !introduction->IsClosed()) {
      seenIntroduction = introduction;
      ++introductions;
      EXPECT_EQ(board->step(), GemHuntLeaderboardDialog::Step::Introduction);
      EXPECT_EQ(stored().at("participationRewardApplied"), true) << "after the entry's chest";
      EXPECT_EQ(chests, 1);
      EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_leaderboard_introduction.png"));
    }
    if (stageShot || board->step() != GemHuntLeaderboardDialog::Step::Stages) return;
    if (auto* chest = dynamic_cast<ChestRewardDialog*>(player.TopDialog()); chest && chest->IsStarted() && !chest->IsAppearing())
      stageShot = game.SaveWindow("window_gem_hunt_screens_stage_chest.png");
  });
  if (!played) game.SaveWindow("window_gem_hunt_screens_stuck.png");
  ASSERT_TRUE(played) << where();
  EXPECT_EQ(chests, 2) << "the participation reward's chest and the completed stage's";
  EXPECT_EQ(introductions, 1) << "the board introduced once, after the entry's chest";
  EXPECT_EQ(stored().at("participationRewardApplied"), true);
  EXPECT_EQ(stored().at("pendingParticipationReward"), false);
  board = Leaderboard(player);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->step(), GemHuntLeaderboardDialog::Step::Ended);
  EXPECT_TRUE(board->_closeButton->IsInteractable()) << "the close comes back at the end";
  player.Step(90);
  EXPECT_FALSE(gemBadge->IsPreparedStateShown()) << "in the contest the badge shows the place";
  EXPECT_TRUE(gemBadge->_startedState->activeSelf());
  player.Step(30);
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_screens_leaderboard.png"));
  EXPECT_EQ(stored().at("currentCollectedPoints"), total) << "the dialog moved the pending gems onto the board";
  EXPECT_EQ(stored().at("pendingCollectedPoints"), 0);
  EXPECT_EQ(stored().at("stagesCompleted").at(0), true);
  EXPECT_EQ(stored().at("stagesCompleted").at(1), total >= config.ProgressStages.at(1).Coast);
  EXPECT_GT(game.Profile()->coins, coinsBefore) << "the stage paid";
  EXPECT_EQ(stored().at("lastShownLBPlace"), stored().at("leaderboardPlace")) << "the standing shown is kept";
  ASSERT_TRUE(player.TapButton(*board->_closeButton));
  ASSERT_TRUE(player.StepUntil([&] { return Leaderboard(player) == nullptr; }, 60 * 3));

  // The run ends: started again after its end, the map opens the leaderboard by itself, whose last
  // step pays the place's prize; the dialog closes itself.
  const auto* run = TillbrookTest::LaterRunOf(*game.Profile(), LiveOpsEventType::GemHunt);
  ASSERT_NE(run, nullptr);
  clock.clock->shiftSeconds += (run->EndTimestamp - run->StartTimestamp) / 1000;
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_EQ(stored().at("wasStopped"), true);
  const int32_t place = stored().at("leaderboardPlace").get<int32_t>();
  ASSERT_GE(place, 1);
  const bool prized = GemHuntManager::GetChestTypeByPlace(place) > 0;
  EXPECT_EQ(GemHunt()->IsPendingLbReward(), true);
  game.Stop();
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  // What the map shows before it is answered as a player going on does.
  ASSERT_TRUE(game.AnswerUntil([&] { return Leaderboard(game.player()) != nullptr; })) << "the ending shows the leaderboard";
  const int32_t coinsAtEnd = game.Profile()->coins;
  int prizeChests = 0;
  bool shot = false;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (!shot && dynamic_cast<ChestRewardDialog*>(game.player().TopDialog())) {
          game.player().Step(40);
          shot = game.SaveWindow("window_gem_hunt_screens_prize.png");
        }
        PlayTheSequence(game.player(), prizeChests, 1);
        return Leaderboard(game.player()) == nullptr;
      },
      60 * 60))
      << "the dialog closes itself after the prize";
  EXPECT_EQ(prizeChests, prized ? 1 : 0);
  EXPECT_EQ(stored().at("tournamentRewardApplied"), true);
  if (prized) {
    EXPECT_GT(game.Profile()->coins, coinsAtEnd) << "the place paid its prize";
  }
  const int32_t paid = game.Profile()->coins;
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto* endSlot = GUILevelMapHUD::BadgeSlot<GemHuntBadgeContainer>(game.player().Map()->hud(), GemHuntBadgeContainer::kSlotName);
  ASSERT_NE(endSlot, nullptr);
  EXPECT_TRUE(game.player().StepUntil(
      [&] {
        return !endSlot->gameObject().activeInHierarchy() || !endSlot->Badge() || !endSlot->Badge()->gameObject().activeSelf();
      },
      60 * 3))
      << "the ended run's slot empties once its leaderboard is gone";

  // Started again over the same data: nothing is paid twice and the leaderboard does not return.
  game.Stop();
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  game.player().Step(60 * 3);
  EXPECT_EQ(Leaderboard(game.player()), nullptr);
  EXPECT_EQ(game.Profile()->coins, paid);
  EXPECT_FALSE(GemHunt()->HasPendingRewards());
}

#endif

}  // namespace

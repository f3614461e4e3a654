// The map's start of screen in the game as it ships, when a player taps Play at once: back from a
// won round into a visit that brings both the day's gift and the welcome of a tournament run, the
// player taps the play button as soon as the map takes a tap, and again while it does. Play waits
// for the start's dialogs: the gift's puzzle and its reward come and pay the day, the welcome comes,
// and only then the level-start dialog opens and the round starts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "events/dice/DicesManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "map/LevelStartDialog.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/TournamentRuns.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

LiveOpsManager* MapStartQueueLiveOps() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<DicesManager> MapStartQueueTournament() {
  LiveOpsManager* module = MapStartQueueLiveOps();
  return module ? std::dynamic_pointer_cast<DicesManager>(module->ManagerOfType("Dices")) : nullptr;
}

// The dialogs the game shows, by class, from now on.
struct MapStartQueueDialogsSeen {
  std::vector<std::string> names;
  Platform::Subscription shown;
  void Watch() {
    shown = AppManager::dialogsManager->DialogShownEvent.Subscribe([this](BaseDialog* d) {
      if (d) names.push_back(d->ClassName());
    });
  }
  size_t IndexOf(const std::string& name) const {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

// A player in a hurry: Play whenever the map takes a tap; the gift's piece tapped into its place;
// every other dialog gone on (the level start's Play among them), until a round starts.
bool TapPlayAtOnceUntilARoundStarts(AssembledGame& game, const std::shared_ptr<GameSessionModel>& before, int& playTaps) {
  for (int frame = 0; frame < 60 * 120; ++frame) {
    if (RadevoGameScreen* round = game.player().Round(); round && round->gameSessionModel() != before) return true;
    if (game.player().MapWaitsForPlayer() && !game.player().TopDialog()) {
      ++playTaps;
      game.player().TapButton(*game.player().Map()->playButton());
      continue;
    }
    if (Platform::Button* shade = GamePlayer::ShownTipShade()) {
      game.player().TapButton(*shade);
      continue;
    }
    BaseDialog* top = game.player().TopDialog();
    if (top && !top->IsAppearing()) {
      if (auto* gift = dynamic_cast<ProgressiveDailyDialog*>(top)) {
        if (MovingPuzzlePiece* piece = gift->newPiece.get();
            piece && piece->gameObject().activeInHierarchy() && !gift->IsPlacing())
          game.player().TapAt(GamePlayer::ScreenPointOf(*piece->gameObject().GetComponent<Platform::RectTransform>()));
      } else if (Platform::Button* on = GamePlayer::GoingOnButton(*top)) {
        game.player().TapButton(*on);
      }
    }
    game.player().Step();
  }
  return false;
}

TEST(AssembledMapStartQueue, PlayTappedAtOnceWaitsForTheGiftAndTheTournamentsWelcome) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  // An older player's progress; the gift comes in a later run of the game, after a round.
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.PlayUntilMap() && game.AnswerStartDialogs());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  session = game.player().Round()->gameSessionModel();
  // While the round is on, a tournament run begins.
  ASSERT_TRUE(TillbrookTest::ClockIntoALaterDiceRun(clock, *game.Profile()));
  MapStartQueueLiveOps()->Tick();
  ASSERT_TRUE(MapStartQueueTournament() && MapStartQueueTournament()->IsCurrentMetaGameEventActive());
  // Its second level of the play day: the map's order after a game then brings every event that
  // begins (after the first one, only the first of them).
  game.Profile()->LevelsPlayedInCurrentDayInterval = 2;
  const int32_t daysInARow = game.StoredProfile().at("ProgressiveDaily").at("daysInARow");
  const int32_t coins = game.Profile()->coins;
  game.player().Round()->endGameManager()->TestEndGame(true, false);

  MapStartQueueDialogsSeen seen;
  seen.Watch();
  ASSERT_TRUE(game.PlayUntilMap());
  int playTaps = 0;
  ASSERT_TRUE(TapPlayAtOnceUntilARoundStarts(game, session, playTaps));
  EXPECT_GT(playTaps, 0) << "the player tapped Play while the start was running";
  std::string shown;
  for (const auto& n : seen.names) shown += n + " ";
  EXPECT_EQ(seen.Count(ProgressiveDailyDialog::kClassName), 1) << shown;
  EXPECT_EQ(seen.Count(TournamentWelcomeDialog::kClassName), 1) << "the welcome still shows: " << shown;
  EXPECT_LT(seen.IndexOf(TournamentWelcomeDialog::kClassName), seen.IndexOf(LevelStartDialog::kClassName)) << shown;
  EXPECT_LT(seen.IndexOf(ProgressiveDailyDialog::kClassName), seen.IndexOf(LevelStartDialog::kClassName)) << shown;
  EXPECT_EQ(game.StoredProfile().at("ProgressiveDaily").at("daysInARow"), daysInARow + 1) << "the gift still pays";
  EXPECT_GT(game.Profile()->coins, coins - 1000);
}

#endif  // TILLBROOK_DEV_TOOLS

}  // namespace

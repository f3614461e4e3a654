// The duels in the game as `tillbrook` starts it: a player with the requirements met, the clock in
// a run of the packaged calendar, finds the duels running with a board of the catalogue's
// competitors. A duel is driven through the model as the duel screen will drive it (that screen is
// not part of this build): its opponent from the duel rotation, its predicted outcome from the deal
// balance's duel strategy, its start, its ending won, then the map opening takes the result over:
// the win's coins are booked, the point is on the board, and everything is in the stored profile.
// Restarted over the same data folder the result is not taken over again; the run's end opens the
// duel dialog, whose board chest pays the final place once, also across another restart. The map's
// play button is short beside the running run's badge and full again once the run is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/RewardLayers.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpDuelEnding.h"
#include "events/pvp/PvpRibbonBalancer.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/start/GameStarter.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

LiveOpsManager* PvpModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<PvpCompetitionManager> PvpDuels() {
  return PvpModule() ? std::dynamic_pointer_cast<PvpCompetitionManager>(PvpModule()->ManagerOfType("PvpCompetition")) : nullptr;
}

// The map's play button's looks (none off the map).
PlayButtonViewController* PlayButtonLooks(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* hud = map ? map->hud() : nullptr;
  if (!hud) return nullptr;
  const auto found = hud->gameObject().GetComponentsInChildren<PlayButtonViewController>(true);
  return found.empty() ? nullptr : found.front();
}

// The duel's table as the duel screen will report it: the player cleared his field, the opponent
// has cards left.
class ClearedTable : public IPvpDuelScreen {
 public:
  int32_t opponent = 6;
  int victories = 0;
  int32_t PlayerFieldCards() const override { return 0; }
  int32_t OpponentFieldCards() const override { return opponent; }
  int32_t LevelCards() const override { return 28; }
  void StopDuel() override {}
  void StartEndTimer(float, PvpFinishGameType, bool, std::function<void()>) override {}
  std::function<void()> CallLater(float, std::function<void()>) override {
    return [] {};
  }
  void StopRoundAnimations() override {}
  GameResultTypes ResultTypeFor(bool victory) const override {
    return victory ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT;
  }
  void HandOverToEvents(const LevelRewards&, bool) override {}
  void PlayVictory() override { ++victories; }
  void PlayDefeat() override {}
  void LeaveAfterDisconnection() override {}
};

TEST(AssembledPvp, ADuelRunOfTheCalendarTakesAWonDuelOverOnceAndPaysItsFinalPlaceOnceAcrossRestarts) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  ASSERT_NE(PvpDuels(), nullptr) << "the duels register themselves with the live-ops module";
  EXPECT_FALSE(PvpDuels()->IsCurrentMetaGameEventActive()) << "not for a new player";

  // The duels' requirements (levels played, a second session): an older player opening the game
  // again inside a run of the packaged calendar.
  auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::PvpCompetition, 48));
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  profile = game.Profile();
  auto duels = PvpDuels();
  ASSERT_NE(duels, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return duels->IsCurrentMetaGameEventActive(); }, 60 * 5));
  const PvpCompetitionData& record = *profile->PvpCompetition;
  const std::string runId = record.model.currentEventId;
  EXPECT_EQ(runId.rfind("pvpcompetition_", 0), 0u) << runId;
  ASSERT_TRUE(duels->Config() && duels->Config()->IsUsable()) << "the packaged configuration";
  ASSERT_TRUE(record.botsList);
  EXPECT_EQ(record.botsList->size(), 30u) << "the board's competitors";
  for (const auto& row : *record.botsList) EXPECT_FALSE(row.name.empty());
  EXPECT_FLOAT_EQ(record.PlayerPace, duels->Config()->StartingPace);

  // The tutorial duel is behind the player (its screen comes with the duel screen).
  profile->learningProgressData->KnowledgeWasGot(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  PvpModule()->OnMapOpened();
  ASSERT_FALSE(duels->IsFTUERunning());

  // A duel: the opponent, the predicted outcome, the start.
  duels->PrepareOpponentData();
  ASSERT_TRUE(duels->LastActiveOpponentData());
  const FakeOpponentData opponent = *duels->LastActiveOpponentData();
  EXPECT_EQ(opponent.Difficulty, OpponentDifficulty::Easy) << "a player who never lost meets the easy template";
  EXPECT_FALSE(opponent.BotData.name.empty()) << "an identity of the duel rotation";
  EXPECT_GT(opponent.DropCardDelay.y, opponent.DropCardDelay.x);
  auto session = std::make_shared<GameSessionModel>(GameType::PvP, nullptr, nullptr);
  session->localLevelId = 3;
  const auto economics = AppManager::GetInheritorsOf<RadevoEconomicManager>();
  ASSERT_EQ(economics.size(), 1u);
  EXPECT_NE(dynamic_cast<PvpRibbonBalancer*>(economics.front()->GetBalancer(*session)), nullptr)
      << "duel rounds take the duels' strategy";
  const size_t bag = record.GameBalanceBag.size();
  economics.front()->UpdateBalance(*session, 0);
  EXPECT_NE(session->TypeOfBalancer, GameBalancers::Default) << "the outcome comes from the duels' bag";
  EXPECT_EQ(record.GameBalanceBag.size() + 1, bag == 0 ? 12u : bag) << "one outcome taken";
  duels->OnDuelStarted(*session);
  duels->SetLastOpponentDifficulty(opponent.Difficulty);
  GameStarter::Sessions().SetGame(session);
  EXPECT_TRUE(record.PendingGameResult);
  EXPECT_TRUE(game.StoredProfile()["PvpCompetition"]["PendingGameResult"].get<bool>()) << "written at once";

  // The duel ends won; back on the map the result is taken over.
  const int32_t coins = profile->Coins();
  ClearedTable table;
  PvpDuelEnding ending(*duels, session, table);
  ending.TryFinishGame(PvpFinishGameType::PlayerCollectedAllCards);
  ASSERT_TRUE(ending.IsCompleted());
  EXPECT_EQ(table.victories, 1);
  EXPECT_EQ(session->ResultType, GameResultTypes::VICTORY);
  EXPECT_EQ(session->Stars(), 5);
  const int32_t won = ending.Rewards().coins;
  EXPECT_GT(won, 0);
  EXPECT_EQ(profile->Coins(), coins + won);
  EXPECT_EQ(TillbrookTest::Booked("PvPVictory5Stars"), won);
  PvpModule()->OnMapOpened();
  EXPECT_FALSE(record.PendingGameResult);
  EXPECT_EQ(record.Points, 1);
  EXPECT_EQ(record.PointsStreak, 1);
  EXPECT_EQ(record.CompletedLevelsCount, 1);
  EXPECT_EQ(record.PlayedLevelsCount, 1);
  ASSERT_TRUE(record.tournamentPlayerData);
  EXPECT_EQ(record.tournamentPlayerData->points, 1);
  EXPECT_GT(record.leaderboardPlace, 0);
  const auto stored = game.StoredProfile()["PvpCompetition"];
  EXPECT_EQ(stored["Points"].get<int>(), 1);
  EXPECT_EQ(stored["tournamentPlayerData"]["points"].get<int>(), 1);
  EXPECT_FALSE(stored["PendingGameResult"].get<bool>());

  // The game again over the same data folder: the result stays taken over.
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  profile = game.Profile();
  duels = PvpDuels();
  ASSERT_NE(duels, nullptr);
  ASSERT_TRUE(duels->IsCurrentMetaGameEventActive());
  PvpModule()->OnMapOpened();
  const PvpCompetitionData& again = *profile->PvpCompetition;
  EXPECT_EQ(again.model.currentEventId, runId);
  EXPECT_EQ(again.Points, 1);
  EXPECT_EQ(again.CompletedLevelsCount, 1);
  // A missions' task the duel finished pays on the way; the duel's coins are not paid again.
  EXPECT_EQ(profile->Coins(), coins + won + TillbrookTest::Booked("Missions"));
  // The running run's badge stands beside a short play button.
  ASSERT_NE(PlayButtonLooks(game), nullptr);
  EXPECT_TRUE(PlayButtonLooks(game)->IsShort());

  // The run's end: the final place pays once.
  const int32_t place = again.leaderboardPlace;
  const auto prizes = duels->Config()->RewardConfig.GetRewardsByPlace(place);
  ASSERT_FALSE(prizes.empty());
  const int64_t before = TillbrookTest::Booked("PvpLeaderboard");
  const int64_t left = duels->EndTimestamp() - TimeManager::Now();
  clock.clock->shiftSeconds += left / 1000 + 60;
  PvpModule()->Tick();
  EXPECT_FALSE(duels->Model().isActive);
  EXPECT_FALSE(again.pendingLeaderboardRewards.empty()) << "the place waits for the duel dialog's end";
  // The run's end opens the duel dialog: its board chest is opened and taken.
  GamePlayer& player = game.player();
  PvpCompetitionDialog* end = nullptr;
  ASSERT_TRUE(player.StepUntil(
      [&] {
        end = dynamic_cast<PvpCompetitionDialog*>(player.TopDialog());
        return end && !end->IsAppearing();
      },
      60 * 10))
      << "the ending flow opened the duel dialog";
  RewardLayer* chest = end->LeaderboardRewardLayer.get();
  ASSERT_NE(chest, nullptr);
  // A place with a chest picture shows the chest to open first; the rewards then, to be taken.
  const auto shown = [&](const char* action) -> Platform::Button* {
    Platform::Button* b = TillbrookTest::DialogActionButton(*end, action);
    return b && b->gameObject().activeInHierarchy() && b->IsInteractable() ? b : nullptr;
  };
  ASSERT_TRUE(player.StepUntil([&] { return shown("OpenLeaderboardsChest") || shown("CollectLeaderboardsReward"); }, 60 * 15))
      << "the board chest's layer";
  if (Platform::Button* open = shown("OpenLeaderboardsChest")) {
    player.Step(10);
    ASSERT_TRUE(player.TapButton(*open));
  }
  ASSERT_TRUE(player.StepUntil([&] { return shown("CollectLeaderboardsReward") != nullptr; }, 60 * 10));
  player.Step(10);
  ASSERT_TRUE(player.TapButton(*shown("CollectLeaderboardsReward")));
  EXPECT_TRUE(again.pendingLeaderboardRewards.empty()) << "taken from the dialog";
  const int64_t paid = TillbrookTest::Booked("PvpLeaderboard") - before;
  EXPECT_GT(paid, 0) << "place " << place;
  const int32_t afterPrize = profile->Coins();
  EXPECT_EQ(game.StoredProfile()["coins"].get<int32_t>(), afterPrize);
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(TillbrookTest::Booked("PvpLeaderboard"), 0) << "paid once: nothing again in the next launch";
  // A missions' task the rounds finished may pay on the way; nothing of the duel's pays again.
  EXPECT_EQ(game.Profile()->Coins(), afterPrize + TillbrookTest::Booked("Missions"));
  EXPECT_TRUE(game.Profile()->PvpCompetition->pendingLeaderboardRewards.empty());
  // The run is over: no badge, the play button at its full width.
  PlayButtonViewController* play = PlayButtonLooks(game);
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->IsShort());
  EXPECT_FLOAT_EQ(play->rect_->sizeDelta().x, play->fullWidth_);
}

#endif

}  // namespace

// The gem hunt in the game as it ships: with the clock moved into a run of the packaged calendar, the
// map's slot shows the run's badge, which lets its gems onto the cards; the next round has gems on
// its cards, a tap that plays a gem card collects its gems, an undo gives them back, and the won
// round's haul is in the stored profile as the win is decided, so a game killed before the map
// keeps it; started again, the haul is still there for the leaderboard and the win streak has
// risen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/gemhunt/GemHuntViews.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/TournamentRuns.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

std::shared_ptr<GemHuntManager> GemHunt() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<GemHuntManager>(modules.front()->ManagerOfType("GemHunt")) : nullptr;
}

// The first round won, the clock moved into a later gem hunt run, a round played and the map
// again: the map's slot shows the run, which lets its gems onto the cards.
void IntoARunWithItsBadge(AssembledGame& game, TillbrookTest::ClockGuard& clock, std::shared_ptr<GameSessionModel>& session) {
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoALaterRun(clock, *game.Profile(), LiveOpsEventType::GemHunt));
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(GemHunt() && GemHunt()->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerStartDialogs());
}

TEST(AssembledGemHunt, GemsOnTheCardsAreCollectedByTapsAndTheWonHaulSurvivesAKillBeforeTheMap) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  IntoARunWithItsBadge(game, clock, session);
  if (HasFatalFailure()) return;
  GamePlayer& player = game.player();
  auto stored = [&] { return game.StoredProfile().at("GemHuntUserData"); };
  EXPECT_EQ(stored().at("wasStarted"), true);
  auto* slot = GUILevelMapHUD::BadgeSlot<GemHuntBadgeContainer>(player.Map()->hud(), GemHuntBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(dynamic_cast<GemHuntTournamentBadge*>(slot->Badge()), nullptr) << "the run's badge is on the map";
  EXPECT_EQ(stored().at("gameManagerAvailable"), true);
  const int32_t streak = game.Profile()->GemHuntUserData->currentMultiplier;

  // The next round carries gems.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr) << "the round made the gem hunt's part";
  ASSERT_FALSE(part->ItemsManager()->ItemsMap().empty()) << "gems lie on the field's cards";
  EXPECT_EQ(static_cast<int32_t>(part->ItemsManager()->ItemsMap().size()),
            GemHunt()->GetProxyMultipliers().GetNumberCardsPerLevel(streak));

  const auto storage = round->cardStorage();
  auto playable = [&]() -> CardPtr {
    for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
      if (c && c->IsTouchEnabled() && c->IsActive() && part->IsSameLiveopsCard(*c)) return c;
    return nullptr;
  };
  CardPtr card = playable();
  for (int draws = 0; !card && draws < 24; ++draws) {
    CardPtr deckTop;
    if (!storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop)) break;
    ASSERT_TRUE(player.TapCard(deckTop));
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
    card = playable();
  }
  ASSERT_TRUE(card) << "no gem card came to be played";
  const int32_t gems = part->GetNumberItemsFromCard(card->Model().get());
  ASSERT_GT(gems, 0);
  EXPECT_TRUE(card->extraFeature().IconShown()) << "the card shows its gem";
  EXPECT_EQ(card->extraFeature().ItemAmount(), gems) << "and how many it holds";

  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(part->CollectedItems(), gems);
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(part->CollectedItems(), 0) << "the undo gives the gems back";
  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  ASSERT_EQ(part->CollectedItems(), gems);

  // The round won (through the developer panel, which books the win at once); the game is killed
  // before the map comes.
  const int32_t pendingBefore = game.Profile()->GemHuntUserData->pendingCollectedPoints;
  const int32_t pointsBefore = game.Profile()->GemHuntUserData->currentCollectedPoints;
  const int32_t haul = part->CollectedItems();
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("pendingCollectedPoints"), pendingBefore + haul) << "the haul is written with the win";
  EXPECT_EQ(stored().at("currentMultiplier"), std::min(streak + 1, GemHunt()->GemConfig()->MaxMultiplier));
  game.Stop();

  // Started again over the same data: the haul is kept; the streak has held.
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(GemHunt() && GemHunt()->IsCurrentMetaGameEventActive());
  // The gems wait for the leaderboard dialog (which plays them onto the board), none lost.
  EXPECT_EQ(stored().at("currentCollectedPoints").get<int>() + stored().at("pendingCollectedPoints").get<int>(),
            pointsBefore + pendingBefore + haul);
  EXPECT_EQ(stored().at("currentMultiplier"), std::min(streak + 1, GemHunt()->GemConfig()->MaxMultiplier))
      << "a round that was won is no unfinished round";
}

// In the window: the map's badge tells the run, and the next round shows its gems on its cards.
TEST(AssembledGemHunt, InTheWindowTheBadgeAndTheGemsOnTheCardsAreDrawn) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  IntoARunWithItsBadge(game, clock, session);
  if (HasFatalFailure()) return;
  game.player().Step(60);
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_map.png"));
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  game.player().Step(60);
  const auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->ItemsManager()->ItemsMap().empty());
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_round.png"));
}

#endif

}  // namespace

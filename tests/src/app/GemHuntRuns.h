#pragma once
// The gem hunt's stories start the same way: the gem hunt of the running game, and a player past the
// first round with the clock moved into a run of the packaged calendar, one round won in it and
// back on the map, whose slot then shows the run's badge and lets its gems onto the cards.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppManager.h"
#include "events/gemhunt/GemHuntGame.h"
#include "events/gemhunt/GemHuntManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/LiveOpsManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/TournamentRuns.h"

namespace TillbrookTest {

inline std::shared_ptr<Tillbrook::Game::GemHuntManager> GemHunt() {
  using namespace Tillbrook::Game;
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<GemHuntManager>(modules.front()->ManagerOfType("GemHunt")) : nullptr;
}

// In a started game: the first round won, the clock moved into a later gem hunt run (a player of
// `playedLevels`) and a round played and won in it; the map's dialogs are still to come.
inline void WinARoundInAGemHuntRun(AssembledGame& game, ClockGuard& clock,
                                   std::shared_ptr<Tillbrook::Game::GameSessionModel>& session, int32_t playedLevels = 40) {
  using namespace Tillbrook::Game;
  Tillbrook::Game::GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.Profile()->SetPlayedLevelsAmount(playedLevels);
  ASSERT_TRUE(ClockIntoALaterRun(clock, *game.Profile(), LiveOpsEventType::GemHunt));
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(GemHunt() && GemHunt()->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
}

// The same, and on the map again with its dialogs answered.
inline void IntoAGemHuntRun(AssembledGame& game, ClockGuard& clock, std::shared_ptr<Tillbrook::Game::GameSessionModel>& session,
                            int32_t playedLevels = 40) {
  WinARoundInAGemHuntRun(game, clock, session, playedLevels);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(game.AnswerStartDialogs());
}

// A gem card the player may play now, drawing from the deck as a player does until one may be (at
// most 24 draws); none when none came.
inline Tillbrook::Game::CardPtr DrawUntilAGemCardMayBePlayed(Tillbrook::Game::GamePlayer& player,
                                                             Tillbrook::Game::RadevoGameScreen& round,
                                                             const Tillbrook::Game::GemHuntGameManager& part) {
  using namespace Tillbrook::Game;
  const auto storage = round.cardStorage();
  auto playable = [&]() -> CardPtr {
    for (const auto& c : round.unlockedCardManager()->GetAvailableNeighborCardsForHand())
      if (c && c->IsTouchEnabled() && c->IsActive() && part.IsSameLiveopsCard(*c)) return c;
    return nullptr;
  };
  CardPtr card = playable();
  for (int draws = 0; !card && draws < 24; ++draws) {
    CardPtr deckTop;
    if (!storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop)) break;
    if (!player.TapCard(deckTop) || !player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10)) return nullptr;
    card = playable();
  }
  return card;
}

}  // namespace TillbrookTest

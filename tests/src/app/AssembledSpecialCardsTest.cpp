// Special cards in the game as it ships: the packaged data with the first level replaced by a
// level of a bonus card, a lock, a bomb and a multirank card, started as tillbrook starts it and
// played by the bot through the input. The round runs every one of the four (the bonus card's
// cards join the deck, the lock area opens, the bomb counts down and is defused, the multirank card
// climbs with the moves), is won, and the win is read back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/BombCardMechanic.h"
#include "game/mechanics/LockMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "round/animation/NetCardAnimations.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/mechanics/BombCardMechanicRules.h"
#include "round/mechanics/MechanicsManager.h"
#include "src/app/AssembledGame.h"

namespace {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::AssetsWithFirstLevel;

int Count(ActionManager& log, const std::string& type) { return TillbrookTest::CardActionsOfType(log, type); }

TEST(AssembledSpecialCards, ALevelOfBonusLockBombAndMultirankCardsIsPlayedToAWinByTaps) {
  AssembledGame game;
  const fs::path assets = AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "special_cards_assets", "special_mix");
  game.SetAssetsDir(assets);
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  auto mechanics = round->mechanicsManager();
  ASSERT_TRUE(mechanics->GetMechanicsModel(Mechanics::LOCK)) << "the level's lock mechanic runs";
  auto bomb = std::dynamic_pointer_cast<BombCardMechanicRules>(mechanics->GetMechanicsModel(Mechanics::BOMB_CARD));
  ASSERT_TRUE(bomb);
  ASSERT_TRUE(mechanics->GetMechanicsModel(Mechanics::MULTIRANK_CARD));
  const int32_t bombId = bomb->originCards.front();
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ActionManager* log = round->actionManager();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));

  // The multirank card (the last card of the layout) climbs with every move.
  CardPtr multirank = round->cardStorage()->GetCardByCardID(14);
  ASSERT_TRUE(std::dynamic_pointer_cast<MultirankCard>(multirank));
  const int startRank = int(multirank->Model()->cardValue->rank);
  auto shownCounter = [&] {
    auto card = std::dynamic_pointer_cast<BombCard>(round->cardStorage()->GetCardByCardID(bombId));
    return card ? card->ShownCounter() : -1;
  };
  EXPECT_EQ(shownCounter(), 9);
  // Play until the bomb is defused, watching it count down on the card.
  int lowest = 9;
  for (int i = 0; i < 60 * 120 && round->cardStorage()->HasCardID(bombId, TypesOfCardPlaces::FIELD); ++i) {
    game.player().PlayStep();
    if (int c = shownCounter(); c >= 0 && c < lowest) lowest = c;
  }
  ASSERT_FALSE(round->cardStorage()->HasCardID(bombId, TypesOfCardPlaces::FIELD)) << "the bomb was played";
  EXPECT_LT(lowest, 9) << "the bomb counted down while it lay face up";
  EXPECT_GT(lowest, 0);
  EXPECT_NE(int(multirank->Model()->cardValue->rank), startRank) << "the multirank card moved with the moves";

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(session->IsVictory()) << "the bot cleared the field";
  EXPECT_EQ(Count(*log, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD), 1);
  EXPECT_EQ(Count(*log, MechanicActionTypes::LOCK_REMOVED), 1);
  EXPECT_EQ(Count(*log, MechanicActionTypes::BOMB_HAS_DETONATED), 0);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1) << "the win is stored";
}

// A level of extra locks (assets/mechaniclevels/extralock_1): the player taps the queen of spades
// its net alone holds; the open card flies at it on its own clip, the net tears and the queen turns
// face up; the bot then clears the field, throwing at the other net once it holds its card alone.
TEST(AssembledSpecialCards, ACardHeldByItsOwnNetIsFreedByThrowingTheOpenCardAtIt) {
  AssembledGame game;
  const fs::path assets = AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "extra_lock_assets", "extralock_1");
  game.SetAssetsDir(assets);
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ActionManager* log = round->actionManager();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  const CardPtr alone = round->cardStorage()->GetCardByCardID(5);
  ASSERT_TRUE(alone);
  EXPECT_TRUE(alone->NetShown()) << "the net came in at the level start";
  EXPECT_FALSE(alone->IsOpen());
  CardPtr thrown;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, thrown));
  const Platform::Vector3 deck = thrown->WorldPosition();

  ASSERT_TRUE(game.player().TapCard(alone));
  EXPECT_EQ(Count(*log, MechanicActionTypes::DROP_EXTRA_LOCK), 1);
  float farthest = 0;
  bool tornInFlight = false;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (thrown->IsActive()) {
          const Platform::Vector3 p = thrown->WorldPosition();
          farthest = std::max(farthest, std::hypot(p.x - deck.x, p.y - deck.y));
          const NetAnimation* net = NetAnimation::Of(alone);
          tornInFlight = tornInFlight || (net && net->currentAnimation() == NetAnimation::UNLOCK);
        }
        return alone->IsOpen() && !thrown->IsActive() && game.player().RoundWaitsForPlayer();
      },
      60 * 10));
  EXPECT_GT(farthest, 1.0f) << "the thrown card flew off the open deck";
  EXPECT_TRUE(tornInFlight) << "the net tore while the card flew";
  EXPECT_FALSE(alone->NetShown());
  EXPECT_TRUE(alone->IsTouchEnabled()) << "the freed card can be played";

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(session->IsVictory()) << "the bot cleared the field";
  EXPECT_EQ(Count(*log, MechanicActionTypes::DROP_EXTRA_LOCK), 2) << "the other net was torn by a throw too";

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1) << "the win is stored";
}

}  // namespace

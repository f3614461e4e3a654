// Doors, baskets and the bee in the game as it ships: the packaged data with the first level
// replaced by a starter level of the mechanic, started as tillbrook starts it, with the views the
// game ships, played by the bot through the input to its end; the mechanics act on the way (the
// door opens and the next room comes in, the basket opens its card, the bee leaves with its
// reward) and the round's result is read back after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/GameSessionModel.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/mechanics/BasketMechanicRules.h"
#include "round/mechanics/BasketMechanicsView.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/BeeMechanicsView.h"
#include "round/mechanics/DoorMechanicRules.h"
#include "round/mechanics/DoorMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/table/FieldManager.h"
#include "src/app/AssembledGame.h"

namespace {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::AssetsWithFirstLevel;

TEST(AssembledDoorsBasketsBee, ThreeRoomsBehindDoorsArePlayedToAWinByTaps) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "door_assets", "door_2"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  auto door = std::dynamic_pointer_cast<DoorMechanicRules>(round->mechanicsManager()->GetMechanicsModel(Mechanics::DOOR));
  ASSERT_TRUE(door);
  auto* view = dynamic_cast<DoorMechanicsView*>(round->mechanicsManager()->GetView(Mechanics::DOOR));
  ASSERT_NE(view, nullptr) << "the door is drawn";
  const auto session = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_EQ(round->fieldManager()->CurrentPatternId(), 3) << "every room came in";
  EXPECT_TRUE(door->CurrentDoorPattern()->lastDoor);
  EXPECT_TRUE(session->IsVictory());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1) << "the win is stored";
}

TEST(AssembledDoorsBasketsBee, TheBeeAndABasketArePlayedToAWinByTaps) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "bee_assets", "bee_basket"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  auto mechanics = round->mechanicsManager();
  auto bee = std::dynamic_pointer_cast<BeeMechanicRules>(mechanics->GetMechanicsModel(Mechanics::BEE));
  auto baskets = std::dynamic_pointer_cast<BasketMechanicRules>(mechanics->GetMechanicsModel(Mechanics::BASKET));
  ASSERT_TRUE(bee && baskets);
  ASSERT_NE(dynamic_cast<BeeMechanicsView*>(mechanics->GetView(Mechanics::BEE)), nullptr);
  ASSERT_NE(dynamic_cast<BasketMechanicsView*>(mechanics->GetView(Mechanics::BASKET)), nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_TRUE(bee->TargetCard()) << "the bee landed once the cards were placed";
  const auto session = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(baskets->baskets.front()->Unlocked());
  EXPECT_TRUE(bee->RewardPaid()) << "the bee left with its reward";
  EXPECT_TRUE(session->IsVictory());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
}

}  // namespace

// Magnets and moving patterns in the game as it ships: the packaged data with the first level
// replaced by a starter level of the mechanic, started as tillbrook starts it and played by the bot
// through the input. The magnet pulls the other magnets after it; the moving field slides and
// brings its outside cards in; the round ends and its result is read back after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/ActionManager.h"
#include "core/Constants.h"
#include "data/UserProfileData.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "game/table/RoundScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CurtainCardViews.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/mechanics/CurtainsMechanicRules.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/mechanics/MovingPatternMechanicRules.h"
#include "src/app/AssembledGame.h"

namespace {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

using TillbrookTest::AssetsWithFirstLevel;

int MoreSpecialCardsCount(ActionManager& log, const std::string& type) { return TillbrookTest::CardActionsOfType(log, type); }

// The game registers a screen for every round scene the level check accepts, the duel's among them:
// a level with a vertical moving pattern loads, and as the first level of the packaged data it is
// played in the duel's screen (outside a duel, without an opponent) to its end, its result stored.
TEST(AssembledMoreSpecialCards, AVerticalMovingPatternLevelPlaysInTheDuelScreen) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "vertical_assets", "vertical_1"));
  ASSERT_TRUE(game.Start(1));
  const Platform::SceneManager& scenes = game.engine().Scenes();
  for (const std::string& scene : RoundScenes::Built()) EXPECT_TRUE(scenes.IsRegistered(scene)) << scene;
  EXPECT_TRUE(RoundScenes::IsBuilt(Constants::Scenes::PvpGameScene));
  EXPECT_TRUE(scenes.IsRegistered(Constants::Scenes::PvpGameScene));
  std::ifstream in(fs::path(TB_SOURCE_DIR) / "assets" / "mechaniclevels" / "vertical_1.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  const auto loaded = LevelLoader::Load(text, "vertical_1");
  ASSERT_TRUE(loaded.ok()) << loaded.ErrorText();
  EXPECT_EQ(RoundScenes::For(*loaded.level), Constants::Scenes::PvpGameScene);

  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->ClassName(), "PvpGameScreen");
  ASSERT_TRUE(round->mechanicsManager()->GetMechanicsModel(Mechanics::VERTICAL_MOVING_PATTERN)) << "the pattern runs";
  ActionManager* log = round->actionManager();
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_GE(MoreSpecialCardsCount(*log, CardActionTypes::MOVE_FIELD), 1) << "the field moved";
  const bool won = session->IsVictory();
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), won ? 1 : 0) << "the round's result is stored";
}

TEST(AssembledMoreSpecialCards, AMagnetPullsTheOtherMagnetsInTheShippedGame) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "magnet_assets", "magnet_1"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->mechanicsManager()->GetMechanicsModel(Mechanics::MAGNET_CARD)) << "the level's magnet mechanic runs";
  ActionManager* log = round->actionManager();
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  // Play until the played magnet (2) has left the field: the free magnet 4 and the magnet 3 under
  // it follow it at once.
  for (int i = 0; i < 60 * 120 && round->cardStorage()->HasCardID(2, TypesOfCardPlaces::FIELD); ++i) game.player().PlayStep();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_EQ(MoreSpecialCardsCount(*log, MechanicActionTypes::DROP_SECOND_MAGNET_CARD), 2);
  EXPECT_EQ(MoreSpecialCardsCount(*log, MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE), 1);
  EXPECT_FALSE(round->cardStorage()->HasCardID(3, TypesOfCardPlaces::FIELD));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  const bool won = session->IsVictory();
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), won ? 1 : 0) << "the round's result is stored";
}

TEST(AssembledMoreSpecialCards, AMovingFieldBringsItsOutsideCardsInInTheShippedGame) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "moving_assets", "moving_1"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  auto pattern = std::dynamic_pointer_cast<MovingPatternMechanicRules>(
      round->mechanicsManager()->GetMechanicsModel(Mechanics::MOVING_PATTERN));
  ASSERT_TRUE(pattern);
  ASSERT_EQ(pattern->OutsideCards().size(), 4u);
  ActionManager* log = round->actionManager();
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_GE(MoreSpecialCardsCount(*log, CardActionTypes::MOVE_FIELD), 1) << "the field slid";
  const bool won = session->IsVictory();
  if (won) {
    EXPECT_FALSE(pattern->borderShown) << "every outside card came in";
  }
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), won ? 1 : 0);
}

// A curtain in the shipped game: drawn closed over its card while it holds it, drawn open once its
// turns have passed and the card is free, through the round to its end.
TEST(AssembledMoreSpecialCards, ACurtainIsDrawnOverItsCardAsItsStateFollowsTheTurns) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "curtains_assets", "curtains_1"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  auto curtains =
      std::dynamic_pointer_cast<CurtainsMechanicRules>(round->mechanicsManager()->GetMechanicsModel(Mechanics::CURTAINS));
  ASSERT_TRUE(curtains && !curtains->Models.empty());
  const std::shared_ptr<CurtainModel> curtain = curtains->Models.front();
  const CardPtr card = curtains->CardOf(*curtain);
  ASSERT_TRUE(card);
  auto* aux = AuxiliaryCardAnimation::Of(*card);
  ASSERT_NE(aux, nullptr) << "the shipped game moves its cards for real";
  Platform::SceneObject* view = aux->gameObject().Find("Curtain");
  ASSERT_NE(view, nullptr) << "the curtain hangs on its card";
  CurtainDrapes* drapes = view->GetComponent<CurtainDrapes>();
  ASSERT_NE(drapes, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  game.player().Step(30);
  EXPECT_FALSE(curtain->IsActive);
  EXPECT_FLOAT_EQ(drapes->cover(), 1) << "closed at the start: the drapes meet";
  bool seenOpen = false;
  for (int i = 0; i < 60 * 120 && !seenOpen && round->cardStorage()->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD);
       ++i) {
    game.player().PlayStep();
    if (curtain->IsActive && game.player().RoundWaitsForPlayer()) {
      game.player().Step(30);
      seenOpen = curtain->IsActive && drapes->cover() == 0.0f;
    }
  }
  EXPECT_TRUE(seenOpen) << "the curtain opened and was drawn open";
  ASSERT_TRUE(game.PlayRoundToItsEnd());
}

// Their own flights, as the shipped game plays them: a key flies onto its lock and a net is cut by
// the open card flying through it; each level is played to its end through the input.
struct FlightCase {
  const char* level;
  const char* type;  // the step whose flight the round plays
};

class AssembledSpecialCardFlights : public ::testing::TestWithParam<FlightCase> {};

TEST_P(AssembledSpecialCardFlights, TheRoundPlaysTheFlightsToItsEnd) {
  AssembledGame game;
  const std::string level = GetParam().level;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / (level + "_flight_assets"), level));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ActionManager* log = round->actionManager();
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd()) << "no flight holds the round";
  EXPECT_GE(MoreSpecialCardsCount(*log, GetParam().type), 1);
  const bool won = session->IsVictory();
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AssembledSpecialCardFlights,
                         ::testing::Values(FlightCase{"keylock_1", MechanicActionTypes::OPEN_KEYLOCK},
                                           FlightCase{"net_1", MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace

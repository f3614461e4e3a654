// The autopilot in the game as a developer build ships it: on the map the developer panel is
// opened by its key and the level-start page's autopilot button is pressed with the mouse, which
// arms it for the next round; the round that the map's play button starts is then played by the
// autopilot alone, through the window's touches, to a cleared field; the won level is read back
// from the stored profile after a restart.
#include <gtest/gtest.h>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "round/autopilot/AutopilotSwitch.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

AutopilotSwitch* Switch() {
  AppManager* app = AppManager::Instance();
  return app ? app->gameObject().GetComponent<AutopilotSwitch>() : nullptr;
}

// The game's own time runs faster, as the panel's time scale makes it (every wait of the
// autopilot is game time), and the window draws a frame now and then instead of every frame.
void FastForward(AssembledGame& game) {
  if (game.display()) game.display()->SetDrawInterval(0.2);
  game.engine().SetTimeScale(8.0f);
}

// The first round's lessons hold the touches: it is won from the panel, and the map answered.
bool OnTheMap(AssembledGame& game) {
  GamePlayer& player = game.player();
  if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60)) return false;
  player.Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

TEST(AssembledAutopilot, ArmedFromThePanelItPlaysTheNextRoundToACleanFieldAndTheWinIsKept) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << game.windowProblem();
  FastForward(game);
  GamePlayer& player = game.player();
  ASSERT_TRUE(OnTheMap(game));

  AdminTools* tools = TillbrookTest::DeveloperPanel();
  ASSERT_NE(tools, nullptr);
  AutopilotSwitch* autopilot = Switch();
  ASSERT_NE(autopilot, nullptr);
  Platform::Input::Current().KeyDown(AdminPanel::kToggleKey);
  player.Step();
  ASSERT_TRUE(tools->panel().IsShown());
  const auto& pages = tools->panel().pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == AdminTools::kLevelStartPage) tools->panel().SelectPage(i);
  player.Step(5);
  const auto button = tools->WhereIs(AdminTools::kAutopilotNextRound);
  ASSERT_TRUE(button.has_value()) << "the page draws the button";
  player.TapAt(*button);
  player.Step(3);
  EXPECT_TRUE(autopilot->armed()) << "off a round it waits for the next one";
  EXPECT_FALSE(tools->panel().IsShown()) << "the panel makes way for the autopilot's touches";

  const auto profile = game.Profile();
  const int32_t levels = profile->CompleteLevelsAmount();
  ASSERT_TRUE(game.PressPlay());
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  const auto session = round->gameSessionModel();
  ASSERT_TRUE(player.StepUntil([&] { return autopilot->autopilot() != nullptr; }, 60 * 10));
  const AutopilotManager& pilot = *autopilot->autopilot();

  const int32_t field = round->cardStorage()->CountCards(TypesOfCardPlaces::FIELD);
  ASSERT_TRUE(player.StepUntil([&] { return round->cardStorage()->CountCards(TypesOfCardPlaces::FIELD) <= field / 2; }, 60 * 60))
      << pilot.Describe();
  EXPECT_TRUE(game.SaveWindow("autopilot_mid_round.png"));
  auto ended = [&] {
    const auto state = pilot.state();
    return state == AutopilotManager::State::Complete || state == AutopilotManager::State::Stopped;
  };
  ASSERT_TRUE(player.StepUntil(ended, 60 * 120)) << pilot.Describe();
  EXPECT_EQ(pilot.state(), AutopilotManager::State::Complete) << pilot.Describe();
  EXPECT_GT(pilot.rules().countOfTurns(), 0);
  // The panel's page says so.
  EXPECT_EQ(tools->controller().AutopilotState().rfind("done, the field is cleared", 0), 0u)
      << tools->controller().AutopilotState();
  game.display()->SetDrawInterval(0);  // every frame drawn again, for the picture
  Platform::Input::Current().KeyDown(AdminPanel::kToggleKey);
  player.Step(4);
  EXPECT_TRUE(game.SaveWindow("autopilot_panel_done.png"));
  game.display()->SetDrawInterval(0.2);
  Platform::Input::Current().KeyDown(AdminPanel::kToggleKey);
  player.Step();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(session->IsVictory());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(profile->CompleteLevelsAmount(), levels + 1);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), levels + 1) << "the autopilot's win is stored";
  EXPECT_FALSE(Switch()->IsOn()) << "a new run starts with the autopilot off";
}

// A player with no coins and no free helpers: the autopilot, turned on in a round whose deck the
// player has drawn empty, plays on until it is stuck and then stops, saying why, instead of pressing
// a helper's button after every turn (which would open the coin offer each time). Nothing is
// bought and no coins are given.
TEST(AssembledAutopilot, StuckWithTooFewCoinsItStopsAndSaysWhyBuyingNothing) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  FastForward(game);
  GamePlayer& player = game.player();
  ASSERT_TRUE(OnTheMap(game));
  AdminPanelController& controller = TillbrookTest::DeveloperPanel()->controller();
  const auto profile = game.Profile();
  profile->FreeHelpers->freeWildCard.value = 0;
  profile->FreeHelpers->freeAdditionalCard.value = 0;
  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  const auto storage = player.Round()->cardStorage();
  for (int i = 0; i < 200 && storage->HasAnyCards(TypesOfCardPlaces::DECK); ++i) {
    ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  }
  ASSERT_FALSE(storage->HasAnyCards(TypesOfCardPlaces::DECK));
  // The round's own coins landed by now: the player is left with none.
  AccountantManager* ledger = AppManager::GetInheritorsOf<AccountantManager>().front();
  ledger->ChangeAmountCoins(-profile->Coins(), "", true);
  player.Step(10);
  ASSERT_EQ(profile->Coins(), 0);

  ASSERT_TRUE(controller.SetAutopilot(true));
  AutopilotSwitch* autopilot = Switch();
  ASSERT_NE(autopilot->autopilot(), nullptr) << "in a round it starts at once";
  const AutopilotManager& pilot = *autopilot->autopilot();
  ASSERT_TRUE(player.StepUntil([&] { return pilot.state() == AutopilotManager::State::Stopped; }, 60 * 60)) << pilot.Describe();
  EXPECT_NE(pilot.stopReason().find("too few coins"), std::string::npos) << pilot.stopReason();
  EXPECT_NE(controller.AutopilotState().find("too few coins"), std::string::npos) << "the panel says why";
  EXPECT_FALSE(controller.AutopilotOn());
  EXPECT_EQ(pilot.rules().helpRequests(), 0);
  EXPECT_TRUE(storage->HasAnyCards(TypesOfCardPlaces::FIELD));
  player.Step(120);
  EXPECT_EQ(player.TopDialog(), nullptr) << "no coin offer was opened";
  EXPECT_EQ(profile->Coins(), 0) << "the autopilot gives the player no coins";
}

#endif

}  // namespace

// The level-start dialog's lessons in the game as it ships: the first time the player may change the
// bet, a tip over the dialog points at the raise-bet button; a touch ends it and the lesson is
// learned, so neither the next showing nor a restarted game shows it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/table/endround/RadevoEndGameManager.h"
#include "game/table/endround/RadevoGameScreen.h"
#include "game/boosters/BetManager.h"
#include "map/GUIBetManager.h"
#include "map/LevelStartDialog.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::TapDialogAction;

BetManager* Bets() {
  const auto found = AppManager::GetInheritorsOf<BetManager>();
  return found.empty() ? nullptr : found.front();
}

#ifdef TILLBROOK_DEV_TOOLS

// The tips drawn over the map's dialogs.
std::vector<TipWithHint*> MapTips(AssembledGame&) {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  Platform::SceneObject* tips = dialogs ? dialogs->gameObject().Find("MapTips") : nullptr;
  return tips ? tips->GetComponentsInChildren<TipWithHint>() : std::vector<TipWithHint*>{};
}

bool BetLessonLearned(AssembledGame& game) {
  const auto stored = game.StoredProfile();
  for (const auto& k : stored["learningProgressData"]["haveGotKnowledge"])
    if (k.get<int>() == static_cast<int>(Knowledge::LEVEL_START_BET_FTUE)) return true;
  return false;
}

LevelStartDialog* OpenTheLevelStart(AssembledGame& game) {
  if (!game.AnswerStartDialogs()) return nullptr;
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !game.player().StepUntil([&] { return game.player().MapWaitsForPlayer(); }, 60 * 10)) return nullptr;
  game.player().TapButton(*map->playButton());
  LevelStartDialog* dialog = nullptr;
  game.player().StepUntil(
      [&] {
        dialog = dynamic_cast<LevelStartDialog*>(game.player().TopDialog());
        return dialog != nullptr;
      },
      60 * 5);
  return dialog;
}

TEST(AssembledLevelStartLessons, TheBetLessonPointsAtTheRaiseButtonOnceAndIsLearnedByATouch) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());

  LevelStartDialog* dialog = OpenTheLevelStart(game);
  ASSERT_NE(dialog, nullptr);
  TipWithHint* tip = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        const auto tips = MapTips(game);
        tip = tips.empty() ? nullptr : tips.front();
        return tip != nullptr;
      },
      60 * 3))
      << "the bet lesson over the dialog";
  EXPECT_EQ(tip->gameObject().name(), TipTemplates::kLevelStartBetHint);
  game.player().Step(30);
  Platform::SceneObject* raise = dialog->_guiBetManager->IncreaseBetButtonTransform();
  ASSERT_NE(raise, nullptr);
  const auto hole = tip->lightPointer.get()->Target.get()->gameObject().transform().position();
  EXPECT_NEAR(hole.x, raise->transform().position().x, 1.0f);
  EXPECT_NEAR(hole.y, raise->transform().position().y, 1.0f) << "the light is on the raise-bet button";
  auto r = Platform::OffscreenRenderer::Create(game.engine().screenWidth(), game.engine().screenHeight());
  ASSERT_NE(r, nullptr);
  r->RenderFrame(game.engine());
  r->SavePng((std::filesystem::path(TB_BINARY_DIR) / "levelstart_bet_lesson.png").string());
  EXPECT_FALSE(BetLessonLearned(game));

  // A touch ends it (it lets the touch through to the dialog: the bet goes up as well).
  ASSERT_NE(Bets(), nullptr);
  const int32_t bet = Bets()->GetBet();
  ASSERT_TRUE(TapDialogAction(game.player(), "IncreaseBet"));
  ASSERT_TRUE(game.player().StepUntil([&] { return MapTips(game).empty(); }, 60 * 2)) << "gone after the touch";
  EXPECT_TRUE(BetLessonLearned(game)) << "learned, and stored at once";
  game.player().Step(20);
  EXPECT_EQ(Bets()->GetBet(), bet + 1) << "the touch also reached the button";
  ASSERT_TRUE(TapDialogAction(game.player(), "DecreaseBet"));

  // Played and back: the next showing does not teach it again, nor does a restarted game.
  for (int i = 0; i < 20 && !game.player().Round(); ++i) {
    game.player().Step(20);  // past the dialog's quarter-second guard
    TapDialogAction(game.player(), "StartGame");
  }
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 30));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_NE(OpenTheLevelStart(game), nullptr);
  game.player().Step(60);
  EXPECT_TRUE(MapTips(game).empty());
  ASSERT_TRUE(game.Restart());
  ASSERT_NE(OpenTheLevelStart(game), nullptr);
  game.player().Step(60);
  EXPECT_TRUE(MapTips(game).empty()) << "learned across a restart";
}

#endif

}  // namespace

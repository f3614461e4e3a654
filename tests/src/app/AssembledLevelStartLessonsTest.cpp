// The level-start dialog's lessons in the game as it ships: the first time the player may change the
// bet, a tip over the dialog points at the raise-bet button; a touch ends it and the lesson is
// learned, so neither the next showing nor a restarted game shows it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/BetManager.h"
#include "map/GUIBetManager.h"
#include "map/LevelStartDialog.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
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

using TillbrookTest::MapTips;

bool BetLessonLearned(AssembledGame& game) {
  const auto stored = game.StoredProfile();
  for (const auto& k : stored["learningProgressData"]["haveGotKnowledge"])
    if (k.get<int>() == static_cast<int>(Knowledge::LEVEL_START_BET_FTUE)) return true;
  return false;
}

// The first game won; back on the map.
bool WinTheFirstRound(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60))
    return false;
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap();
}

LevelStartDialog* OpenTheLevelStart(AssembledGame& game) {
  if (!game.AnswerStartDialogs()) return nullptr;
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !game.player().StepUntil([&] { return game.player().MapWaitsForPlayer(); }, 60 * 10)) return nullptr;
  // Tapped again while no dialog comes: a tap too close to the last one (the start dialogs'
  // answers) is dropped by the buttons' double-tap guard.
  LevelStartDialog* dialog = nullptr;
  for (int attempt = 0; attempt < 5 && !dialog; ++attempt) {
    game.player().TapButton(*map->playButton());
    game.player().StepUntil(
        [&] {
          dialog = dynamic_cast<LevelStartDialog*>(game.player().TopDialog());
          return dialog != nullptr;
        },
        60);
  }
  return dialog;
}

TEST(AssembledLevelStartLessons, TheBetLessonPointsAtTheRaiseButtonOnceAndIsLearnedByATouch) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));

  LevelStartDialog* dialog = OpenTheLevelStart(game);
  ASSERT_NE(dialog, nullptr);
  TipWithHint* tip = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        const auto tips = MapTips();
        tip = tips.empty() ? nullptr : tips.front();
        return tip != nullptr;
      },
      60 * 3))
      << "the bet lesson over the dialog";
  EXPECT_EQ(tip->gameObject().name(), TipTemplates::kLevelStartBetHint);
  game.player().Step(30);
  Platform::SceneObject* raise = dialog->guiBetManager_->IncreaseBetButtonTransform();
  ASSERT_NE(raise, nullptr);
  const auto hole = tip->lightPointer.get()->Target.get()->gameObject().transform().position();
  EXPECT_NEAR(hole.x, raise->transform().position().x, 1.0f);
  EXPECT_NEAR(hole.y, raise->transform().position().y, 1.0f) << "the light is on the raise-bet button";
  // Its words on the dialog, not past its side (both seen on the screen).
  {
    auto screenX = [](const Platform::SceneObject& o) {
      const auto* rect = o.GetComponent<Platform::RectTransform>();
      Platform::Vector3 c[4];
      rect->GetWorldCorners(c);
      const float a = Platform::RectTransformUtility::WorldToScreenPoint(*rect, c[0]).x;
      const float b = Platform::RectTransformUtility::WorldToScreenPoint(*rect, c[2]).x;
      return std::pair{std::min(a, b), std::max(a, b)};
    };
    ASSERT_NE(tip->hint.get(), nullptr);
    const Platform::SceneObject* panel = dialog->gameObject().Find("Panel");
    ASSERT_NE(panel, nullptr);
    const auto [hintLeft, hintRight] = screenX(*tip->hint.get());
    const auto [panelLeft, panelRight] = screenX(*panel);
    EXPECT_GE(hintLeft, panelLeft) << "the bubble runs past the dialog's left side";
    EXPECT_LE(hintRight, panelRight) << "the bubble runs past the dialog's right side";
  }
  auto r = TillbrookTest::SaveFrame(game.engine(), "levelstart_bet_lesson.png");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(BetLessonLearned(game));

  // A touch ends it (it lets the touch through to the dialog: the bet goes up as well).
  ASSERT_NE(Bets(), nullptr);
  const int32_t bet = Bets()->GetBet();
  ASSERT_TRUE(TapDialogAction(game.player(), "IncreaseBet"));
  ASSERT_TRUE(game.player().StepUntil([&] { return MapTips().empty(); }, 60 * 2)) << "gone after the touch";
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
  EXPECT_TRUE(MapTips().empty());
  ASSERT_TRUE(game.Restart());
  ASSERT_NE(OpenTheLevelStart(game), nullptr);
  game.player().Step(60);
  EXPECT_TRUE(MapTips().empty()) << "learned across a restart";
}

float Alpha(Platform::SceneObject* o) {
  auto* group = o ? o->GetComponent<Platform::CanvasGroup>() : nullptr;
  return group ? group->groupAlpha() : -1.0f;
}

TEST(AssembledLevelStartLessons, TheBoostersInfoLayerFadesInOverTheMainPartAndOutAgain) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  LevelStartDialog* dialog = OpenTheLevelStart(game);
  ASSERT_NE(dialog, nullptr);
  game.player().Step(60);
  Platform::SceneObject* main = dialog->gameObject().Find("Panel/Main");
  if (!main)
    for (auto* o : dialog->gameObject().GetComponentsInChildren<Platform::CanvasGroup>(true))
      if (o->gameObject().name() == "Main") main = &o->gameObject();
  ASSERT_NE(main, nullptr);
  Platform::SceneObject* info = nullptr;
  for (auto* o : dialog->gameObject().GetComponentsInChildren<Platform::CanvasGroup>(true))
    if (o->gameObject().name() == "BoostersInfoLayer") info = &o->gameObject();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(TapDialogAction(game.player(), "ShowBoostersInfo"));
  // Over a few frames: the layer is on, the main part fades out first.
  EXPECT_TRUE(info->activeSelf());
  EXPECT_TRUE(main->activeSelf()) << "still fading";
  EXPECT_LT(Alpha(main), 1.0f);
  ASSERT_TRUE(game.player().StepUntil([&] { return !main->activeSelf(); }, 60)) << "then the main part goes";
  ASSERT_TRUE(game.player().StepUntil([&] { return Alpha(info) >= 1.0f; }, 60)) << "and the layer fades in";
  game.player().Step(20);
  for (int i = 0; i < 5 && Alpha(info) >= 1.0f; ++i) {
    TapDialogAction(game.player(), "CloseBoostersInfo");
    if (Alpha(info) >= 1.0f) game.player().Step(20);  // a tap too close to the last is dropped
  }
  EXPECT_TRUE(info->activeSelf()) << "fading out";
  EXPECT_LT(Alpha(info), 1.0f);
  ASSERT_TRUE(game.player().StepUntil([&] { return !info->activeSelf(); }, 60));
  EXPECT_TRUE(main->activeSelf());
  EXPECT_GE(Alpha(main), 1.0f) << "the main part is back whole";
}

// A booster the level start introduces also gets a tip at its button; the tap on the button that
// takes the booster along ends it.
TEST(AssembledLevelStartLessons, AnIntroducedBoosterGetsATipAtItsButtonThatItsTapEnds) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  // Standing at level 6, where the tornado opens with its gift.
  game.Profile()->SetCompleteLevelsAmount(5);
  game.Profile()->SetLastPlayedLevelIndex(5);
  game.Profile()->SetCoins(1000000);
  ASSERT_TRUE(game.Restart());
  LevelStartDialog* dialog = OpenTheLevelStart(game);
  ASSERT_NE(dialog, nullptr);
  game.player().Step(40);
  // The bet lesson comes first; a touch ends it.
  if (!MapTips().empty() && MapTips().front()->gameObject().name() == TipTemplates::kLevelStartBetHint) {
    ASSERT_TRUE(TapDialogAction(game.player(), "IncreaseBet"));
    game.player().Step(40);
  }
  DialogButton* introduced = dialog->IntroducedBoosterButton();
  ASSERT_NE(introduced, nullptr) << "the tornado is introduced at level 6";
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        const auto tips = MapTips();
        return !tips.empty() && tips.front()->gameObject().name() == TipTemplates::kNewBoosterHint;
      },
      60 * 2))
      << "the booster's tip";
  game.player().Step(30);
  ASSERT_TRUE(game.player().TapButton(*introduced->button()));
  ASSERT_TRUE(game.player().StepUntil([&] { return MapTips().empty(); }, 60 * 2)) << "its tap ends the tip";
  EXPECT_EQ(dialog->IntroducedBoosterButton(), nullptr) << "and takes the booster along";
}

// The map's bet button raises the bet looping (the shipped level start leaves that button off the
// map, so the bet manager is asked as the button would ask it): each raise pops the new bet up.
TEST(AssembledLevelStartLessons, ABetRaisedOnTheMapPopsUpItsHintWhichGoesByItself) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  ASSERT_TRUE(game.AnswerStartDialogs());
  Platform::SceneObject* overlay = game.player().Map()->hud()->Overlay.get();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(Bets(), nullptr);
  Bets()->RiseBetLooped();
  BetHint* hint = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        auto hints = overlay->GetComponentsInChildren<BetHint>();
        hint = hints.empty() ? nullptr : hints.front();
        return hint != nullptr;
      },
      30));
  EXPECT_EQ(hint->text_.get()->text(), "Bet x2!");
  game.player().Step(30);
  auto r = TillbrookTest::SaveFrame(game.engine(), "map_bet_hint.png");
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return overlay->GetComponentsInChildren<BetHint>().empty(); }, 60 * 3))
      << "gone by itself";
  Bets()->RiseBetLooped();
  Bets()->RiseBetLooped();  // 3, then back to 1: the standard reward
  std::vector<std::string> texts;
  game.player().StepUntil(
      [&] {
        for (auto* h : overlay->GetComponentsInChildren<BetHint>())
          if (texts.empty() || texts.back() != h->text_.get()->text()) texts.push_back(h->text_.get()->text());
        return texts.size() >= 2;
      },
      60 * 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"Bet x3!", "Standard reward"}));
  EXPECT_EQ(Bets()->GetBet(), 1);
}

#endif

}  // namespace

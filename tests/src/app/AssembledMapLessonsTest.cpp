// The map's own lessons in the game as it ships: a player whose old-map progress was converted sees
// the spotlight on his glade's progress plate after his round (a touch ends it only after a
// second, and it is learned once), and a player back from his second round is shown the harvest
// button, ready to gather; his tap gathers it and the harvest is learned. Neither comes again
// after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Tips.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

// Finds a tip under the HUD overlay by its game object's name, starting from the current map on
// each call, so nothing is held over a scene change or a restart. Null also comes back while there
// is no map, HUD or overlay. A check that a tip is absent therefore needs the map to be up first.
TipWithHint* MapTip(AssembledGame& game, const std::string& name) {
  RadevoLevelMapScreen* map = game.player().Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  Platform::SceneObject* overlay = hud ? hud->Overlay.get() : nullptr;
  if (!overlay) return nullptr;
  for (auto* tip : overlay->GetComponentsInChildren<TipWithHint>())
    if (tip->gameObject().name() == name) return tip;
  return nullptr;
}

// Reads the stored profile and not the live one, so true means the lesson has reached the saved
// data. Lessons are kept there as the integer values of Knowledge.
bool MapLessonsLearned(AssembledGame& game, Knowledge k) {
  const auto got = game.StoredProfile()["learningProgressData"]["haveGotKnowledge"];
  return std::any_of(got.begin(), got.end(), [k](const auto& v) { return v.template get<int>() == static_cast<int>(k); });
}

// A point of the map away from the HUD's buttons.
Platform::Vector2 Aside(AssembledGame& game) {
  // Fractions of the screen keep the point in the same relative place at any size: 1000 by 600
  // gives (750, 300).
  return {game.engine().screenWidth() * 0.75f, game.engine().screenHeight() * 0.5f};
}

// Screen point of what the tip's light is aimed at. Neither the tip's pointer nor its target is
// checked, so call it with a tip that is already showing.
Platform::Vector2 HoleOf(TipWithHint& tip) { return GamePlayer::ScreenPointOf(*tip.lightPointer.get()->Target.get()); }

TEST(AssembledMapLessons, AConvertedPlayersGladeProgressIsLitAfterHisRoundAndATouchAfterASecondLearnsItOnce) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60));
  // As the conversion of an old-map player leaves him.
  game.Profile()->SetMovedToRadevo(true);
  // Both conversion values are set while the round still waits, so they are in place before the
  // win leads to the map.
  game.Profile()->SetMovedToRadevoCompleteLevelsAmount(0);
  // The first argument is the outcome: true wins here, and the lost-round test below passes false.
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  TipWithHint* tip = nullptr;
  // The lambda stores the tip as well as testing it, so the pointer used below comes from the step
  // that ended the wait.
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (tip = MapTip(game, TutorialFactory::TipOfGladeProgressBar)) != nullptr; }, 60 * 15))
      << "the glade's progress is lit after the stars fly in";
  // Over the current glade's progress plate.
  RadevoLevelMapScreen* map = game.player().Map();
  Glade* glade = map->map()->GladeById(game.Profile()->CurrentGladeId());
  ASSERT_NE(glade, nullptr);
  const Platform::Vector2 plate = GamePlayer::ScreenPointOf(*glade->StateContainer()->GetBounds());
  const Platform::Vector2 hole = HoleOf(*tip);
  // Finding the tip by name does not show where it points; its light must also fall on this
  // glade's plate, within two pixels on each axis.
  EXPECT_NEAR(hole.x, plate.x, 2.0f);
  EXPECT_NEAR(hole.y, plate.y, 2.0f);
  // A touch while it appears, and in the second after, is not taken.
  game.player().TapAt(Aside(game));
  game.player().Step(30);
  EXPECT_NE(MapTip(game, TutorialFactory::TipOfGladeProgressBar), nullptr) << "too early";
  EXPECT_FALSE(MapLessonsLearned(game, Knowledge::GLADE_PROGRESS));
  game.player().Step(60 * 2);
  game.player().TapAt(Aside(game));
  ASSERT_TRUE(game.player().StepUntil([&] { return MapTip(game, TutorialFactory::TipOfGladeProgressBar) == nullptr; }, 30))
      << "the touch after a second ends it";
  // Checked with no further wait: the lesson must already be stored when the tip goes.
  EXPECT_TRUE(MapLessonsLearned(game, Knowledge::GLADE_PROGRESS));

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  // Absence means something once the tip has had time to come, hence 180 steps after the dialogs
  // are answered.
  game.player().Step(60 * 3);
  EXPECT_EQ(MapTip(game, TutorialFactory::TipOfGladeProgressBar), nullptr) << "learned once";
}

TEST(AssembledMapLessons, BackFromHisSecondRoundThePlayerIsShownTheReadyHarvestButtonAndHisTapGathersAndLearnsIt) {
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));
  game.player().Step(60 * 3);
  EXPECT_EQ(MapTip(game, TutorialFactory::TipOfButtonHarvest), nullptr) << "not on the first map, which teaches the play button";
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));

  TipWithHint* tip = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (tip = MapTip(game, TutorialFactory::TipOfButtonHarvest)) != nullptr; }, 60 * 20))
      << "the harvest button is lit on the map after the second round";
  auto* harvest = dynamic_cast<HarvestMapFeature*>(game.player().Map()->harvest());
  ASSERT_NE(harvest, nullptr);
  GUIRadevoHarvestButton* button = harvest->button();
  // The tip can be found before the button has changed state, so the state is polled for up to 120
  // steps.
  ASSERT_TRUE(
      game.player().StepUntil([&] { return button->CurrentState() == GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED; }, 60 * 2))
      << "shown ready for the lesson";
  const Platform::Vector2 hole = HoleOf(*tip);
  // Measured on the inner button's own rectangle; the same point is tapped below, so the lit place
  // and the tapped place are compared and used as one.
  const Platform::Vector2 at =
      GamePlayer::ScreenPointOf(*button->button.get()->gameObject().GetComponent<Platform::RectTransform>());
  EXPECT_NEAR(hole.x, at.x, 2.0f);
  EXPECT_NEAR(hole.y, at.y, 2.0f);
  // A touch beside the button does not end it.
  game.player().TapAt(Aside(game));
  // Unlike the progress tip, which a touch anywhere aside ends, this one must outlast such a
  // touch.
  game.player().Step(30);
  ASSERT_NE(MapTip(game, TutorialFactory::TipOfButtonHarvest), nullptr);
  // Balance and payout are both read before the tap, since gathering may change them. With 500
  // coins and a payout of 120, the check below expects exactly 620.
  const int32_t before = game.Profile()->Coins();
  const int32_t pays = harvest->manager()->GetHarvestCoinsAmount();
  ASSERT_GT(pays, 0);
  game.player().TapAt(at);
  ASSERT_TRUE(game.player().StepUntil([&] { return MapTip(game, TutorialFactory::TipOfButtonHarvest) == nullptr; }, 60 * 2))
      << "the tap on the button ends it";
  EXPECT_EQ(game.Profile()->Coins(), before + pays) << "and gathers the harvest";
  // The stored lesson may follow the tip's end by a few steps, so it is waited for here.
  ASSERT_TRUE(game.player().StepUntil([&] { return MapLessonsLearned(game, Knowledge::HARVEST); }, 60 * 2));

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60 * 3);
  EXPECT_EQ(MapTip(game, TutorialFactory::TipOfButtonHarvest), nullptr) << "learned once";
}

TEST(AssembledMapLessons, AHarvestStillGrowingIsNotCalledReadyWhenThePlayerComesBackFromALostRound) {
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));
  // Gathered already: the next harvest grows for hours.
  const auto harvest = game.Profile()->Harvest;
  ASSERT_NE(harvest, nullptr);
  // Collecting at the present moment restarts the growing time. The check after it proves that the
  // harvest really is unripe before the round is played.
  harvest->SetCollected(TimeManager::NowInSeconds());
  ASSERT_GT(harvest->GetTimeRemains(TimeManager::NowInSeconds()), 60);

  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  game.player().Round()->endGameManager()->TestEndGame(false, false);
  ASSERT_TRUE(game.PlayUntilMap());
  // The result is left unused on purpose: the wait gives a wrong tip 600 steps to appear, and the
  // next check decides.
  game.player().StepUntil([&] { return MapTip(game, TutorialFactory::TipOfButtonHarvest) != nullptr; }, 60 * 10);
  EXPECT_EQ(MapTip(game, TutorialFactory::TipOfButtonHarvest), nullptr) << "a growing harvest is not called ready";
  // The same record is read again after the map visit; a lesson that made the harvest ready would
  // have cut the remaining time below this bound.
  EXPECT_GT(harvest->GetTimeRemains(TimeManager::NowInSeconds()), 60) << "nor opened early";
  EXPECT_FALSE(MapLessonsLearned(game, Knowledge::HARVEST));
}

#endif

}  // namespace

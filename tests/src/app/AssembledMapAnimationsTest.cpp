// The pictures behind the game and the map's own animations in the game as it ships: the first
// round shows its level's landscape behind the table and blurs it in the win finale; the map's
// first visit zooms out (its scroll view, about the middle of the screen) under a touch lock before the HUD comes alive; the
// map's landscape dims while the level-start dialog is open and comes back when it closes; a queued map switch asks the screen
// for the map and moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/CardStorage.h"
#include "map/LevelStartDialog.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::TapDialogAction;

Platform::Color PictureOf(BackgroundManager& manager) {
  Background* b = manager.background();
  return b && b->normalBackground_.get() ? b->normalBackground_.get()->color() : Platform::Color{0, 0, 0, 0};
}

TEST(AssembledMapAnimations, BackgroundsZoomDimmingAndTheMapSwitchInTheStartedGame) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.Round() && player.RoundWaitsForPlayer(); }, 60 * 60));

  // The round: its level's landscape behind the table, drawn where no card lies.
  RadevoGameScreen* round = player.Round();
  BackgroundManager* roundBackground = round->backgroundManager();
  ASSERT_NE(roundBackground, nullptr);
  Background* picture = roundBackground->background();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->gameObject().name(), roundBackground->GetBackgroundName());
  {
    auto frame = Platform::OffscreenRenderer::Create(game.engine().screenWidth(), game.engine().screenHeight());
    ASSERT_NE(frame, nullptr);
    frame->RenderFrame(game.engine());
    const Platform::Color edge = frame->PixelAt(4, frame->height() * 45 / 100);
    EXPECT_GT(edge.r + edge.g + edge.b, 0.6f) << "the picture, not the black of an empty camera";
  }

  // The bot plays the round to its win: the finale blurs the picture before the round goes.
  bool blurred = false;
  for (int i = 0; i < 60 * 600 && player.Round() == round; ++i) {
    if (Background* b = roundBackground->background(); b && b->blurBackground_.get() && b->blurBackground_.get()->activeSelf())
      blurred = true;
    if (blurred) break;
    player.PlayStep();
  }
  EXPECT_TRUE(blurred) << "the finale's interface-hiding step blurs the background";
  ASSERT_TRUE(game.PlayRoundToItsEnd());

  // The map's first visit of the run: the strip zooms from its first-start scale to its own size
  // while touch is locked; the HUD's buttons unlock after it.
  float largest = 0;
  bool lockedWhileZoomed = false;
  SceneLockManager* lock = AppManager::sceneLockManager.get();
  ASSERT_NE(lock, nullptr);
  auto zoomFrame = [&] {
    RadevoLevelMapScreen* screen = game.player().Map();
    RadevoLevelMap* map = screen ? screen->map() : nullptr;
    if (!map) return false;
    const float scale = MapZoomClip::ZoomedObject(*map).transform().localScale().x;
    if (scale > 1.01f && lock->IsLockedTouch()) lockedWhileZoomed = true;
    largest = std::max(largest, scale);
    // What the first round won may come in on the way (a reward dialog): the player collects it.
    if (BaseDialog* d = game.player().TopDialog(); d && d->IsStarted() && !d->IsAppearing() && !d->IsClosed())
      game.AnswerMapDialog(*d);
    return screen->Initialized() && screen->hud() && !screen->hud()->ButtonsLocked();
  };
  ASSERT_TRUE(player.StepUntil(zoomFrame, 60 * 60)) << "the map's HUD comes alive";
  RadevoLevelMapScreen* screen = player.Map();
  EXPECT_GT(largest, 1.1f) << "the map zoomed out";
  EXPECT_TRUE(lockedWhileZoomed);
  EXPECT_NEAR(MapZoomClip::ZoomedObject(*screen->map()).transform().localScale().x, 1.0f, 1e-3f);

  // The map's landscape, dimmed while the level-start dialog is over it.
  BackgroundManager* mapBackground = screen->backgroundManager();
  ASSERT_NE(mapBackground, nullptr);
  ASSERT_NE(mapBackground->background(), nullptr);
  // The map's own stories answered first (they dim the picture too while they are open).
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 5));
  player.Step(75);
  EXPECT_EQ(mapBackground->fadeCallerCount(), 0u);
  EXPECT_NEAR(PictureOf(*mapBackground).r, 1.0f, 1e-3f);
  ASSERT_TRUE(player.TapButton(*screen->playButton()));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, LevelStartDialog::kClassName), nullptr);
  player.Step(75);
  const Platform::Color dimmed = mapBackground->background()->fadedColor;
  EXPECT_EQ(mapBackground->fadeCallerCount(), 1u);
  EXPECT_NEAR(PictureOf(*mapBackground).r, dimmed.r, 1e-3f) << "dim under the dialog";
  ASSERT_TRUE(TapDialogAction(player, "CLOSE"));
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 5));
  player.Step(75);
  EXPECT_EQ(mapBackground->fadeCallerCount(), 0u);
  EXPECT_NEAR(PictureOf(*mapBackground).r, 1.0f, 1e-3f) << "full colour once the dialog has gone";

  // A queued switch to the next map: the screen is asked (its report goes out) and the queue goes on.
  auto* analytics = AppManager::analyticsManager.get();
  ASSERT_NE(analytics, nullptr);
  int switches = 0;
  const auto sub = analytics->eventLogged.Add([&](const Corvanta::Analytics::HACustomEvent& e) {
    if (e.name() == "mapSwitch") ++switches;
  });
  bool afterSwitch = false;
  ActionManager* queue = AppManager::mainActionManager.get();
  ASSERT_NE(queue, nullptr);
  queue->AddAction(std::make_shared<FXAction>(std::any(TrySwitchMapAnimation::Data{2, false}), MapActionTypes::TRY_SWITCH_MAP,
                                              Priority::MAJOR));
  TimeIntervalCallbackAnimation::Data next;
  next.delay = 0;
  next.callback = [&] { afterSwitch = true; };
  queue->AddAction(std::make_shared<FXAction>(std::any(next), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
  EXPECT_TRUE(player.StepUntil([&] { return afterSwitch; }, 60 * 5)) << "the step behind the switch ran";
  analytics->eventLogged.Remove(sub);
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(game.Profile()->CurrentMapId(), 1) << "map 2 is not on the device: the player stays on map 1";

  // Back in the game: the stored profile still on map 1, and the first screen (the map, or the
  // round the player was sent on to) shows its landscape again.
  ASSERT_TRUE(game.Restart());
  const auto stored = game.StoredProfile();
  ASSERT_TRUE(stored.is_object() && stored.contains("currentMapId"));
  EXPECT_EQ(stored["currentMapId"].get<int>(), 1);
  auto shownBackground = [&]() -> Background* {
    if (RadevoLevelMapScreen* s = game.player().Map(); s && s->Initialized() && s->backgroundManager())
      return s->backgroundManager()->background();
    if (RadevoGameScreen* r = game.player().Round(); r && r->backgroundManager()) return r->backgroundManager()->background();
    return nullptr;
  };
  EXPECT_TRUE(game.player().StepUntil([&] { return shownBackground() != nullptr; }, 60 * 20));
}

// The dice booster taken into a round: while its rolled cards come into the deck the round's
// background is held dim, and it comes back to full colour once they are in.
TEST(AssembledMapAnimations, TheDiceBoosterDimsTheRoundsBackgroundWhileItsCardsComeIn) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  auto* boosters = AppManager::GetInheritorsOf<GameBoostersManager>().front();
  GameBoosterProfile dice;
  dice.BoosterType = BoosterType::BoosterExtraCards;
  dice.Amount = 1;
  boosters->AddBooster(dice, false);
  boosters->SetBoosterStatus(BoosterType::BoosterExtraCards, BoosterGameStatus::InUse);
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (!player.Round()) player.PlayStep();
        return player.Round() && player.RoundWaitsForPlayer();
      },
      60 * 60));
  RadevoGameScreen* round = player.Round();
  BackgroundManager* background = round->backgroundManager();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->background(), nullptr);
  const auto storage = round->cardStorage();
  auto diceIn = [&](TypesOfCardPlaces place) {
    for (const auto& c : storage->GetCards(place))
      if (c && c->Model() && c->Model()->cardType == CARD_TYPE::BOOSTER_DICE) return true;
    return false;
  };
  ASSERT_TRUE(diceIn(TypesOfCardPlaces::DECK));
  size_t mostHolders = 0;
  float darkest = 1;
  for (int i = 0; i < 80 && diceIn(TypesOfCardPlaces::DECK) && player.Round() == round; ++i) {
    ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
    player.StepUntil(
        [&] {
          mostHolders = std::max(mostHolders, background->fadeCallerCount());
          darkest = std::min(darkest, PictureOf(*background).r);
          return player.RoundWaitsForPlayer() || player.Round() != round;
        },
        60 * 20);
  }
  ASSERT_FALSE(diceIn(TypesOfCardPlaces::DECK)) << "the dice was drawn";
  EXPECT_EQ(mostHolders, 1u) << "the dice held the background while its cards came in";
  EXPECT_LT(darkest, 0.95f) << "the picture dimmed";
  EXPECT_EQ(background->fadeCallerCount(), 0u) << "released once the cards were in";
  player.Step(75);
  EXPECT_NEAR(PictureOf(*background).r, 1.0f, 1e-3f);
}

}  // namespace

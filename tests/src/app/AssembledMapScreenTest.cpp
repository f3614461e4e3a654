// The map screen in the game as it ships: a returning player's first screen is the map of glades,
// focused on the current glade with the next level marked; the coins counter follows the ledger;
// the strip scrolls under the finger and the swipe is reported; the play button leads into the
// round; the map is drawn (an offscreen frame checked at a few pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

AccountantManager* MapScreenLedger() {
  const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
  return ledgers.empty() ? nullptr : ledgers.front();
}

// The first round (a new player's first screen) is won through the developer panel; the map follows.
bool WinTheRoundOnScreen(AssembledGame& game) {
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  if (!game.player().StepUntil(waits, 60 * 60)) return false;
  RadevoGameScreen* round = game.player().Round();
  if (!round->endGameManager()) return false;
  round->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap();
}

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map();
}

// A finger put down at `from`, moved to `to` over some frames and lifted.
void MapScreenDrag(AssembledGame& game, Platform::Vector2 from, Platform::Vector2 to) {
  auto& input = Platform::Input::Current();
  input.PointerDown(Platform::Input::kMousePointer, from);
  game.player().Step();
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    input.PointerMove(Platform::Input::kMousePointer, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    game.player().Step();
  }
  input.PointerUp(Platform::Input::kMousePointer, to);
  game.player().Step(3);
}

TEST(AssembledMapScreen, AReturningPlayerOpensTheMapScrollsItAndPlaysFromIt) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheRoundOnScreen(game)) << "the first round ends on the map";
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  // Back in the game a second time: the map is the first screen.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10)) << "the returning player's first screen";
  ASSERT_TRUE(game.AnswerStartDialogs()) << "the play button's tip after the first round, closed by a touch";
  RadevoLevelMapScreen* screen = game.player().Map();
  RadevoLevelMap* map = screen->map();
  const auto profile = game.Profile();
  ASSERT_NE(profile, nullptr);

  // The map of the player's progress, every glade of it, the next level marked on its step.
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  ASSERT_FALSE(data.empty());
  const auto current = data.front()->CurrentLevelMap();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(map->Id, current->Id);
  EXPECT_EQ(map->Glades.size(), current->Glades.size());
  EXPECT_EQ(map->NextLevel(), profile->CompleteLevelsAmount() + 1);
  Glade* first = map->GladeById(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->StepMarker(map->NextLevel()), nullptr) << "level 2 lies on the first glade";
  EXPECT_TRUE(map->NextLevelMarker()->gameObject().activeSelf());
  EXPECT_EQ(screen->GetGladeToFocus(), first) << "the current glade";
  EXPECT_FLOAT_EQ(map->GetRectTransform()->anchoredPosition().x, screen->mapMoveManager()->FocusTargetX(first->GetBounds().x))
      << "the map is focused on the current glade";
  EXPECT_TRUE(first->IsVisible());
  EXPECT_NE(first->ProgressText().find("/ " + std::to_string(first->record()->StarsToComplete())), std::string::npos);

  // The HUD: coins as the ledger books them, buttons unlocked once the entry pass is over.
  RadevoLevelMapHUD* hud = screen->hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return !hud->ButtonsLocked(); }, 60)) << "the queued unlock step ran";
  EXPECT_EQ(hud->coinsCounter.get()->shownCoins(), profile->Coins());
  EXPECT_EQ(hud->GetBadgeContainer("saleBadgeContainer") != nullptr, true);
  // Every badge slot takes part in the HUD's lock (a feature may add its own badge beside them).
  for (const auto& name : GUILevelMapHUD::BadgeContainerNames()) {
    BaseBadgeContainer* slot = hud->GetBadgeContainer(name);
    ASSERT_NE(slot, nullptr) << name;
    EXPECT_TRUE(std::any_of(hud->widgets().begin(), hud->widgets().end(), [&](const auto& w) { return w.get() == slot; }))
        << name;
  }
  AccountantManager* ledger = MapScreenLedger();
  ASSERT_NE(ledger, nullptr);
  for (int32_t amount : {250, -40, 1}) {
    ledger->ChangeAmountCoins(amount, "Test", true);
    game.player().Step(2);
    EXPECT_EQ(hud->coinsCounter.get()->shownCoins(), profile->Coins()) << "after " << amount;
  }

  // The finger drags the strip towards its right end; the swipe goes to analytics.
  std::vector<double> swipes;
  auto* analytics = AppManager::analyticsManager.get();
  ASSERT_NE(analytics, nullptr);
  const auto sub = analytics->eventLogged.Add([&](const Corvanta::Analytics::HACustomEvent& e) {
    if (e.name() != "swipeMap") return;
    if (const auto* distance = e.Find("distance"))
      if (const auto* d = std::get_if<double>(distance)) swipes.push_back(*d);
  });
  Platform::ScrollRect* scroll = screen->scrollRect();
  ASSERT_NE(scroll, nullptr);
  const Platform::Engine& engine = Platform::Engine::Current();
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  // A tap moves nothing and reports no swipe.
  game.player().TapAt({w * 0.5f, h * 0.6f});
  game.player().Step(3);
  EXPECT_TRUE(swipes.empty());
  const float before = scroll->normalizedPosition().x;
  EXPECT_TRUE(scroll->enabled()) << "the map can be dragged";
  EXPECT_FALSE(screen->uiLocked());
  MapScreenDrag(game, {w * 0.8f, h * 0.5f}, {w * 0.2f, h * 0.5f});
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_GT(swipes[0], 0) << "towards the right end";
  game.player().Step(90);  // the glide after the finger lifts
  const float after = scroll->normalizedPosition().x;
  EXPECT_GT(after, before) << "the map moved towards its right end";
  // Snapped to either end.
  screen->mapMoveManager()->AlignRight();
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1);
  screen->mapMoveManager()->AlignLeft();
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0);
  analytics->eventLogged.Remove(sub);

  // Drawn: the glade's colour where the first glade lies, the ground's beside it.
  {
    auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    ASSERT_TRUE(renderer);
    renderer->RenderFrame(const_cast<Platform::Engine&>(engine));
    const Platform::Vector2 at = GamePlayer::ScreenPointOf(*first->GetComponent<Platform::RectTransform>());
    const auto pixel = [&](Platform::Vector2 p) {
      return renderer->PixelAt(static_cast<int>(std::lround(p.x)),
                               engine.screenHeight() - 1 - static_cast<int>(std::lround(p.y)));
    };
    // The open glade is green as far as it has grown (its stars' share of its width, from the left)
    // and greyed beyond.
    const float width = first->GetComponent<Platform::RectTransform>()->rect().width;
    const float grown = static_cast<float>(first->record()->StarsProgress()) / first->record()->StarsToComplete();
    ASSERT_GT(grown, 0.0f) << "the won round's stars are on the glade";
    ASSERT_LT(grown, 0.5f);
    const Platform::Color inside = pixel({at.x + (-width * 0.5f + width * grown * 0.5f) * w / 1080, at.y - 150 * h / 1920});
    EXPECT_GT(inside.g, inside.r) << "the open glade is green where it has grown";
    EXPECT_GT(inside.g, 0.6f);
    const Platform::Color beyond = pixel({at.x + 300 * w / 1080, at.y - 150 * h / 1920});
    EXPECT_NEAR(beyond.g, beyond.r, 0.03f) << "and grey beyond";
    const Platform::Color marker = pixel(GamePlayer::ScreenPointOf(*map->NextLevelMarker()));
    EXPECT_GT(marker.r, 0.9f) << "the marked step is white inside its red ring";
  }

  // Play: the next level's round.
  ASSERT_NE(screen->playButton(), nullptr);
  ASSERT_TRUE(screen->playButton()->IsInteractable());
  // The HUD lies over the map: the button is the topmost thing under its own centre.
  const auto playAt = GamePlayer::ScreenPointOf(*screen->playButton()->gameObject().GetComponent<Platform::RectTransform>());
  const auto hits = Platform::EventSystem::Current().RaycastUi(playAt);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().object, &screen->playButton()->gameObject());
  ASSERT_TRUE(game.player().TapButton(*screen->playButton()));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), "LevelStartDialog"), nullptr)
      << "the play button opens the level-start dialog";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "StartGame"));
  EXPECT_TRUE(game.player().StepUntil([&] { return game.player().Round() != nullptr; }, 60 * 10)) << "the round of level 2";
}

#endif

}  // namespace

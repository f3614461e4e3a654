#pragma once
// The market's lists scroll in a window: a player drags a card into the window before tapping it.
#include <string>

#include "AssembledGame.h"
#include "app/GamePlayer.h"
#include "economy/market/MarketDialog.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/framework/DialogButton.h"

namespace TillbrookTest {

// A finger put down at `from`, moved to `to` over some frames and lifted.
inline void DragOnTheScreen(AssembledGame& game, Platform::Vector2 from, Platform::Vector2 to) {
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

// Drags the list until the card's buy button lies in the market's window; false when it does not
// come there.
inline bool DragIntoTheWindow(AssembledGame& game, Tillbrook::Game::MarketDialog& market, const std::string& id) {
  Platform::ScrollRect* scroll = market.scrollRect_.get();
  Tillbrook::Game::BaseMarketProductView* card = market.Card(id);
  if (!scroll || !card || !card->buyButton.get()) return false;
  auto* window = scroll->gameObject().GetComponent<Platform::RectTransform>();
  auto* button = card->buyButton.get()->gameObject().GetComponent<Platform::RectTransform>();
  for (int attempt = 0; attempt < 10; ++attempt) {
    const Platform::Vector2 centre = Tillbrook::Game::GamePlayer::ScreenPointOf(*window);
    const float half = window->size().y * 0.5f, margin = button->size().y * 0.5f;
    const float y = Tillbrook::Game::GamePlayer::ScreenPointOf(*button).y;
    if (y > centre.y - half + margin && y < centre.y + half - margin) return true;
    // The rows follow the finger: up brings the lower rows in.
    const float by = y < centre.y ? half : -half;
    DragOnTheScreen(game, {centre.x * 0.6f, centre.y - by * 0.5f}, {centre.x * 0.6f, centre.y + by * 0.5f});
    game.player().Step(90);  // the list slows to a stop
  }
  return false;
}

}  // namespace TillbrookTest

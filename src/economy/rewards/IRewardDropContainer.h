#pragma once
// What a reward view (a reward dialog, layer or reward animation) offers the reward granters: where
// the coin and event-currency flights start, and what runs when a flight lands. Header only, with
// nothing but the engine's vector, so that views of any folder can implement it.
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"

namespace Tillbrook::Game {

class IRewardDropContainer {
 public:
  virtual ~IRewardDropContainer() = default;
  // Milliseconds from the view's opening to the tap on its chest (0 for views without a chest).
  virtual int64_t TimeBeforeTapOnChest() const { return 0; }
  // World positions where flying coins and flying event currency start.
  virtual Platform::Vector3 CoinsRewardPosition() const = 0;
  virtual Platform::Vector3 TournamentCurrencyRewardPosition() const { return CoinsRewardPosition(); }
  // Run when a flight from this view lands. The flight outlives the view when the view closes
  // first, so the callback must be safe to run after the view has gone (hold a handle, not `this`).
  virtual std::function<void()> OnFlyingAnimationCompleted() const { return {}; }
};

}  // namespace Tillbrook::Game

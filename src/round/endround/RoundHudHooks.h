#pragma once
// What the round's rules tell the HUD and where they read positions from it: the streak meter's
// anchors, the coin safe and the star counter. The HUD's views implement these; a headless round
// has none, and every caller checks.
#include <optional>

#include "economy/Currency.h"
#include "economy/views/CoinCounters.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

class IStreakMeterAnchors {
 public:
  virtual ~IStreakMeterAnchors() = default;
  // World position of the anchor the congratulation and completion popups appear at.
  virtual Platform::Vector2 PopupAnchor() const = 0;
  // World position of the meter's view of a reward kind.
  virtual Platform::Vector3 RewardPosition(GameRewardTypes rewardType) const = 0;
  // Where the meter's view of a reward kind shows on the screen (pixels), for flights of the
  // table's own objects; none when the meter cannot tell.
  virtual std::optional<Platform::Vector2> RewardScreenPoint(GameRewardTypes) const { return std::nullopt; }
};

class ICurrencySafe {
 public:
  virtual ~ICurrencySafe() = default;
  // Opens the safe's door and shows the row of the currency.
  virtual void StartCurrencyAnimation(CurrencyTypes type) = 0;
  // Counts the row to the currency's current round value.
  virtual void UpdateValueView(CurrencyTypes type) = 0;
  // Where coin flights land.
  virtual Platform::Vector3 FlyingAnimationAnchor() const = 0;
};

class IStarCounter {
 public:
  virtual ~IStarCounter() = default;
  virtual void ShowStars(int32_t stars) = 0;
};

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {

// The round's HUD as the end of the round uses it.
class IRoundHud {
 public:
  virtual ~IRoundHud() = default;
  // The coin counter, or none when the HUD has none.
  virtual IHudCoinCounter* CoinCounter() { return nullptr; }
  // Switches off the HUD's add-cards buttons.
  virtual void DisableAddingCards() = 0;
  virtual void EnableHideUiManager(bool enable) = 0;
};

}  // namespace Tillbrook::Game

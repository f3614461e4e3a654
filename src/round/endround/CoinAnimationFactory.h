#pragma once
// The round's coin queue and its factory: coins fly from a card, the streak meter or a bomb to the
// coin counter, the counter counts to its new value, and the queue waits where asked. A case that
// cannot be built (no counter, no view, an event that is not running) plays as an animation that
// completes at once.
#include <cstdint>
#include <functional>
#include <memory>

#include "economy/Currency.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/animation/FlyingPoints.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

// The HUD's coin counter as the coin animations use it; the HUD's counter view implements it.
class ICoinsCounterView {
 public:
  virtual ~ICoinsCounterView() = default;
  // World position of the counter's coin icon, where coins land.
  virtual Platform::Vector3 GetIconPosition() const = 0;
  // The value it shows now.
  virtual int32_t Value() const = 0;
  // Counts the shown value from `from` to `to` over the seconds.
  virtual void TryShowCoinsAnimation(int32_t from, int32_t to, float duration) = 0;
};

// How long a change of the coin counter counts: per step of coins the minimum, up to the maximum,
// for a rise and for a spend (the shared defaults; the regular round counts quicker).
struct CoinCountTiming {
  float minAdd = 0.1f, maxAdd = 1.2f;
  float minSpend = 0.1f, maxSpend = 0.2f;
  float step = 10.0f;
};

// Counts the coin counter from its shown value to the new one, without holding the queue.
class AddCurrencyAnimation : public BaseAnimation {
 public:
  static constexpr float MIN_DURATION_OF_COINS_ADD = CoinCountTiming{}.minAdd;
  static constexpr float MAX_DURATION_OF_COINS_ADD = CoinCountTiming{}.maxAdd;
  static constexpr float MIN_DURATION_OF_COINS_SPEND = CoinCountTiming{}.minSpend;
  static constexpr float MAX_DURATION_OF_COINS_SPEND = CoinCountTiming{}.maxSpend;
  static constexpr float COINS_STEP_CHANGING_COINS_COUNTER_DURATION = CoinCountTiming{}.step;

  using Timing = CoinCountTiming;

  // No currency: from the counter's value to the player's coins (`userValue`).
  AddCurrencyAnimation(std::optional<Currency> currency, ICoinsCounterView* counter, float duration,
                       std::function<int32_t()> userValue = {});
  std::string_view ClassName() const override { return "AddCurrencyAnimation"; }
  void OnInitialStart() override;
  // The seconds a change of `diff` coins counts for.
  static float DurationFor(int32_t diff, const Timing& timing = CoinCountTiming{});
  float duration() const { return duration_; }

 protected:
  Timing timing_;

 private:
  std::optional<Currency> currency_;
  ICoinsCounterView* counter_;
  float duration_;
  std::function<int32_t()> userValue_;
};

// The regular round's count: quicker than elsewhere, a rise at most 0.5 s and a spend 0.3 s.
class RadevoAddCurrencyAnimation : public AddCurrencyAnimation {
 public:
  static constexpr Timing kRoundTiming{0.1f, 0.5f, 0.1f, 0.3f, 10.0f};
  RadevoAddCurrencyAnimation(std::optional<Currency> currency, ICoinsCounterView* counter, float duration,
                             std::function<int32_t()> userValue = {});
  std::string_view ClassName() const override { return "RadevoAddCurrencyAnimation"; }
};

class CoinAnimationManager : public BaseAnimationManager<CurrencyAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

class CoinAnimationFactory : public IAnimationFactory {
 public:
  struct Services {
    ICoinsCounterView* coinsCounter = nullptr;
    // Where coins land when there is no counter view (the coin safe's anchor); none: a fixed
    // point at the top of the screen.
    std::function<Platform::Vector3()> fallbackTarget;
    // The ledger refreshes its coin views (a coin flight's arrival).
    std::function<void()> updateCoinsView;
    std::function<int32_t()> userCoins;
    Platform::SceneObject* overlay = nullptr;  // the HUD's overlay layer, parent of the flights
  };

  CoinAnimationFactory(Services services, std::shared_ptr<FlyingPointsViews> views, RoutineHostHandle host);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 protected:
  AnimationPtr Flight(const CurrencyAction& action, const char* viewName, Platform::SceneObject* parent, int kind);
  Platform::Vector3 Target() const;

  enum FlightKind { kCoins = 0, kFixedCoins = 1, kGamePoints = 2 };
  Services services_;
  std::shared_ptr<FlyingPointsViews> views_;
  RoutineHostHandle host_;
};

// The regular round's coin queue: the counter counts with the round's timing, and the coins of a
// streak reward and of a card fly into the coin safe (the round's pending coins) as pooled views.
class RadevoCoinAnimationFactory : public CoinAnimationFactory {
 public:
  static constexpr const char* kStreakFlyingCoins = "RadevoStreakFlyingCoins";
  static constexpr const char* kCardFlyingCoins = "CardFlyingCoins";
  // `safeAnchor`: where coins land in the coin safe; none: where the base factory lands them.
  RadevoCoinAnimationFactory(Services services, std::shared_ptr<FlyingPointsViews> views, RoutineHostHandle host,
                             std::function<Platform::Vector3()> safeAnchor);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;

 private:
  AnimationPtr IntoTheSafe(const CurrencyAction& action, const char* viewName);
  std::function<Platform::Vector3()> safeAnchor_;
};

}  // namespace Tillbrook::Game

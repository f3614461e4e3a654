/*
 * Turns currency actions into the animations that play them: coins flying to the counter, the
 * counter's count-up, and timed waits. CreateAnimationByAction chooses by the action's type
 * string, and Flight builds the flying kinds from the action's payload and a view made by name.
 * What cannot be shown becomes a DummyAnimation, so the caller never receives null. The counter,
 * fallback position and overlay all come from the services given at construction, which Destroy
 * clears.
 */
#include "game/table/endround/CoinAnimationFactory.h"

#include <algorithm>
#include <cmath>

#include "economy/CoinsManager.h"
#include "game/animation/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* BOMB_FLYING_COINS = "BOMB_FLYING_COINS";
constexpr const char* PVP_FLYING_COINS = "PVP_FLYING_COINS";
// kCoins follows a target that may move, kFixedCoins aims at a position read once at creation, and
// kGamePoints does the same with the game-points animation.
enum FlightKind { kCoins = 0, kFixedCoins = 1, kGamePoints = 2 };
}  // namespace

// ---- the counter's count-up ---------------------------------------------------------------------

AddCurrencyAnimation::AddCurrencyAnimation(std::optional<Currency> currency, ICoinsCounterView* counter, float duration,
                                           std::function<int32_t()> userValue)
    : currency_(currency), counter_(counter), duration_(duration), userValue_(std::move(userValue)) {}

// The duration grows with the size of the change, from one minimum up to the maximum. Changes
// smaller than a step count as a whole step, and two and a half steps last 2.5 times the minimum.
// A difference of zero uses the limits for spending.
float AddCurrencyAnimation::DurationFor(int32_t diff) {
  const bool gain = diff >= 1;
  const float min = gain ? MIN_DURATION_OF_COINS_ADD : MIN_DURATION_OF_COINS_SPEND;
  const float max = gain ? MAX_DURATION_OF_COINS_ADD : MAX_DURATION_OF_COINS_SPEND;
  // The conversion to float comes before abs, because the absolute value of the smallest int32_t
  // does not fit in an int.
  const float steps = std::max(std::abs(float(diff)) / COINS_STEP_CHANGING_COINS_COUNTER_DURATION, 1.0f);
  return std::min(steps * min, max);
}

void AddCurrencyAnimation::OnInitialStart() {
  if (counter_) {
    // Without a given currency the change runs from what the counter shows to what the user really
    // has, so the display catches up.
    const Currency c = currency_ ? *currency_ : Currency(counter_->Value(), userValue_ ? userValue_() : counter_->Value());
    const int32_t diff = c.GetDiff();
    // Replaces the duration passed to the constructor, which therefore matters only when there is
    // no counter.
    duration_ = DurationFor(diff);
    // The run starts from the number on display; a given currency contributes only its difference.
    // A counter at 120 with a difference of 30 runs from 120 to 150.
    const int32_t value = counter_->Value();
    counter_->TryShowCoinsAnimation(value, value + diff, duration_);
  }
  // Completion is reported at once, with or without a counter, so whatever waits for this
  // animation does not wait for the numbers to finish running.
  OnCompleted();
}

// ---- the factory -------------------------------------------------------------------------------

CoinAnimationFactory::CoinAnimationFactory(Services services, std::shared_ptr<FlyingPointsViews> views, RoutineHostHandle host)
    : services_(std::move(services)), views_(std::move(views)), host_(std::move(host)) {}

// The counter's icon comes first, then the fallback, then a constant position, so a flight has a
// target even with nothing wired.
Platform::Vector3 CoinAnimationFactory::Target() const {
  if (services_.coinsCounter) return services_.coinsCounter->GetIconPosition();
  if (services_.fallbackTarget) return services_.fallbackTarget();
  return {-2.2f, 4.4f, 0};
}

AnimationPtr CoinAnimationFactory::Flight(const CurrencyAction& action, const char* viewName, Platform::SceneObject* parent,
                                          int kind) {
  BaseFlyingPointsAnimation::Data data;
  // The payload comes in two shapes: the short one fills in just the start position and the
  // arrival callback, the full one is copied whole. With neither, the flight uses the default
  // data.
  if (const auto* flight = action.DataAs<CurrencyFlightData>()) {
    data.worldDropPosition = flight->dropPosition;
    data.collisionCallback = flight->onArrived;
  } else if (const auto* full = action.DataAs<BaseFlyingPointsAnimation::Data>()) {
    data = *full;
  }
  BaseFlyingPoints* view = views_ ? views_->CreateView(viewName, parent) : nullptr;
  if (!view) return std::make_shared<DummyAnimation>();
  auto handle = Platform::SceneObject::HandleOf(view);
  if (kind == kCoins) {
    // The counter may slide in while the coins fly: they follow it.
    const ICoinsCounterView* counter = services_.coinsCounter;
    auto fallback = services_.fallbackTarget;
    // The provider captures the counter pointer and a copy of the fallback, not the factory, so it
    // goes on working after Destroy. The counter is a raw pointer and has to outlive the flight.
    data.worldTargetPositionProvider = [counter, fallback] {
      if (counter) return counter->GetIconPosition();
      if (fallback) return fallback();
      return Platform::Vector3(-2.2f, 4.4f, 0);
    };
    return std::make_shared<FlyingCoinsAnimation>(std::move(data), handle, host_, true, services_.updateCoinsView);
  }
  data.worldTargetPosition = Target();
  // A full payload may bring its own provider; it is dropped here so that only the fixed position
  // is handed on.
  data.worldTargetPositionProvider = nullptr;
  if (kind == kFixedCoins)
    return std::make_shared<FlyingCoinsAnimation>(std::move(data), handle, host_, false, services_.updateCoinsView);
  return std::make_shared<FlyingGamePointsAnimation>(std::move(data), handle, host_);
}

AnimationPtr CoinAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  // A null action and an action of another class both fail this cast and end as a dummy.
  const auto* currency = dynamic_cast<const CurrencyAction*>(action.get());
  if (!currency) return std::make_shared<DummyAnimation>();
  const std::string& type = currency->type;
  if (type == CurrencyAction::FLYING_COINS) return Flight(*currency, "GameScreenFlyingCoins", services_.overlay, kCoins);
  if (type == BOMB_FLYING_COINS || type == PVP_FLYING_COINS) {
    const auto* data = currency->DataAs<BaseFlyingPointsAnimation::Data>();
    // The payload may name its own view. The name is kept in a local string because Flight
    // receives only a pointer to its characters.
    const std::string name = data && !data->type.empty() ? data->type : "BombFlyingCoins";
    return Flight(*currency, name.c_str(), data && data->parent ? data->parent : services_.overlay, kFixedCoins);
  }
  if (type == CurrencyAction::ADD_FROM_STREAK_REWARD)
    return Flight(*currency, "GameScreenFlyingCoins", services_.overlay, kGamePoints);
  if (type == CurrencyAction::CARD_FLYING_COINS) return Flight(*currency, "CardFlyingCoins", services_.overlay, kGamePoints);
  if (type == CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS)
    return std::make_shared<AddCurrencyAnimation>(currency->currency, services_.coinsCounter, 0.1f, services_.userCoins);
  if (type == FXAction::TIME_INTERVAL) {
    // A wait without a payload lasts zero seconds.
    const float* seconds = currency->DataAs<float>();
    return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, host_);
  }
  if (type == FXAction::TIME_INTERVAL_CALLBACK) {
    const auto* data = currency->DataAs<TimeIntervalCallbackAnimation::Data>();
    return std::make_shared<TimeIntervalCallbackAnimation>(data ? *data : TimeIntervalCallbackAnimation::Data{}, host_);
  }
  // "FLYING_TOURNAMENT_CURRENCY" needs a running event's flying-currency source; none runs in a round yet.
  return std::make_shared<DummyAnimation>();
}

// Providers already handed out keep the counter pointer and fallback they captured, so clearing
// the services does not change them.
void CoinAnimationFactory::Destroy() {
  services_ = Services{};
  host_ = {};
}

}  // namespace Tillbrook::Game

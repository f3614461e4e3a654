/*
 * Turns queued currency actions into animations: flights of coins, counts of the coin counter, and
 * waits. CreateAnimationByAction picks the case by the action's type string, and Flight builds the
 * view and its data for the base factory. The regular round's factory looks at the action first,
 * replacing the count's timing and sending streak and card coins to the safe, and hands the rest
 * to the base. Neither returns null: an unknown action or a missing view gives a DummyAnimation.
 */
#include "round/endround/CoinAnimationFactory.h"

#include <algorithm>
#include <cmath>

#include "economy/CoinsManager.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* BOMB_FLYING_COINS = "BOMB_FLYING_COINS";
constexpr const char* PVP_FLYING_COINS = "PVP_FLYING_COINS";
}  // namespace

// ---- the counter's count-up ---------------------------------------------------------------------

AddCurrencyAnimation::AddCurrencyAnimation(std::optional<Currency> currency, ICoinsCounterView* counter, float duration,
                                           std::function<int32_t()> userValue)
    : currency_(currency), counter_(counter), duration_(duration), userValue_(std::move(userValue)) {}

float AddCurrencyAnimation::DurationFor(int32_t diff, const Timing& t) {
  const bool gain = diff >= 1;
  const float min = gain ? t.minAdd : t.minSpend;
  const float max = gain ? t.maxAdd : t.maxSpend;
  const float steps = std::max(std::round(std::abs(float(diff))) / (t.step > 0 ? t.step : 1.0f), 1.0f);
  return std::min(steps * min, max);
}

RadevoAddCurrencyAnimation::RadevoAddCurrencyAnimation(std::optional<Currency> currency, ICoinsCounterView* counter,
                                                       float duration, std::function<int32_t()> userValue)
    : AddCurrencyAnimation(currency, counter, duration, std::move(userValue)) {
  timing_ = kRoundTiming;
}

void AddCurrencyAnimation::OnInitialStart() {
  if (counter_) {
    // A given currency supplies only its difference, which is added to what the counter shows now.
    // Without a currency and without userValue both ends are the shown value.
    const Currency c = currency_ ? *currency_ : Currency(counter_->Value(), userValue_ ? userValue_() : counter_->Value());
    const int32_t diff = c.GetDiff();
    // The duration passed to the constructor is replaced here, so it survives only when there is
    // no counter.
    duration_ = DurationFor(diff, timing_);
    const int32_t value = counter_->Value();
    counter_->TryShowCoinsAnimation(value, value + diff, duration_);
  }
  OnCompleted();
}

// ---- the factory -------------------------------------------------------------------------------

CoinAnimationFactory::CoinAnimationFactory(Services services, std::shared_ptr<FlyingPointsViews> views, RoutineHostHandle host)
    : services_(std::move(services)), views_(std::move(views)), host_(std::move(host)) {}

// The counter's icon comes first, then the fallback, then a fixed point. The provider in Flight
// repeats this order, so a change here has to be made there too.
Platform::Vector3 CoinAnimationFactory::Target() const {
  if (services_.coinsCounter) return services_.coinsCounter->GetIconPosition();
  if (services_.fallbackTarget) return services_.fallbackTarget();
  return {-2.2f, 4.4f, 0};
}

AnimationPtr CoinAnimationFactory::Flight(const CurrencyAction& action, const char* viewName, Platform::SceneObject* parent,
                                          int kind) {
  BaseFlyingPointsAnimation::Data data;
  // Two payload types are accepted: CurrencyFlightData gives just the start and the arrival
  // callback, while a full Data is copied whole. With neither, the defaults stand.
  if (const auto* flight = action.DataAs<CurrencyFlightData>()) {
    data.worldDropPosition = flight->dropPosition;
    data.collisionCallback = flight->onArrived;
  } else if (const auto* full = action.DataAs<BaseFlyingPointsAnimation::Data>()) {
    data = *full;
  }
  BaseFlyingPoints* view = views_ ? views_->CreateView(viewName, parent) : nullptr;
  // With no view to fly, the data and its arrival callback are dropped here.
  if (!view) return std::make_shared<DummyAnimation>();
  auto handle = Platform::SceneObject::HandleOf(view);
  if (kind == kCoins) {
    // The counter may slide in while the coins fly: they follow it.
    const ICoinsCounterView* counter = services_.coinsCounter;
    auto fallback = services_.fallbackTarget;
    // The lambda captures the counter and a copy of the fallback, not the factory, so Destroy does
    // not cut off a flight under way. The counter is a raw pointer and must outlive that flight.
    data.worldTargetPositionProvider = [counter, fallback] {
      if (counter) return counter->GetIconPosition();
      if (fallback) return fallback();
      return Platform::Vector3(-2.2f, 4.4f, 0);
    };
    return std::make_shared<FlyingCoinsAnimation>(std::move(data), handle, host_, true, services_.updateCoinsView);
  }
  // The other kinds take the target once, now. The provider is cleared because a full payload may
  // bring its own.
  data.worldTargetPosition = Target();
  data.worldTargetPositionProvider = nullptr;
  if (kind == kFixedCoins)
    return std::make_shared<FlyingCoinsAnimation>(std::move(data), handle, host_, false, services_.updateCoinsView);
  return std::make_shared<FlyingGamePointsAnimation>(std::move(data), handle, host_);
}

AnimationPtr CoinAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  const auto* currency = dynamic_cast<const CurrencyAction*>(action.get());
  if (!currency) return std::make_shared<DummyAnimation>();
  const std::string& type = currency->type;
  if (type == CurrencyAction::FLYING_COINS) return Flight(*currency, "GameScreenFlyingCoins", services_.overlay, kCoins);
  if (type == BOMB_FLYING_COINS || type == PVP_FLYING_COINS) {
    const auto* data = currency->DataAs<BaseFlyingPointsAnimation::Data>();
    // The payload may name its own view and parent. The name is kept in a local string so that
    // c_str() stays valid through the call.
    const std::string name = data && !data->type.empty() ? data->type : "BombFlyingCoins";
    return Flight(*currency, name.c_str(), data && data->parent ? data->parent : services_.overlay, kFixedCoins);
  }
  if (type == CurrencyAction::ADD_FROM_STREAK_REWARD)
    return Flight(*currency, "GameScreenFlyingCoins", services_.overlay, kGamePoints);
  if (type == CurrencyAction::CARD_FLYING_COINS) return Flight(*currency, "CardFlyingCoins", services_.overlay, kGamePoints);
  if (type == CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS)
    return std::make_shared<AddCurrencyAnimation>(currency->currency, services_.coinsCounter, 0.1f, services_.userCoins);
  if (type == FXAction::TIME_INTERVAL) {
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

// ---- the regular round's factory ----

RadevoCoinAnimationFactory::RadevoCoinAnimationFactory(Services services, std::shared_ptr<FlyingPointsViews> views,
                                                       RoutineHostHandle host, std::function<Platform::Vector3()> safeAnchor)
    : CoinAnimationFactory(std::move(services), std::move(views), std::move(host)), safeAnchor_(std::move(safeAnchor)) {}

// Requires safeAnchor_ to be set, which the caller checks before each call; an empty function
// would throw when called below.
AnimationPtr RadevoCoinAnimationFactory::IntoTheSafe(const CurrencyAction& action, const char* viewName) {
  BaseFlyingPointsAnimation::Data data;
  if (const auto* flight = action.DataAs<CurrencyFlightData>()) {
    data.worldDropPosition = flight->dropPosition;
    data.collisionCallback = flight->onArrived;
  } else if (const auto* full = action.DataAs<BaseFlyingPointsAnimation::Data>()) {
    data = *full;
  }
  BaseFlyingPoints* view = views_ ? views_->CreateView(viewName, services_.overlay) : nullptr;
  if (!view) return std::make_shared<DummyAnimation>();
  data.worldTargetPosition = safeAnchor_();
  data.worldTargetPositionProvider = nullptr;
  return std::make_shared<FlyingGamePointsAnimation>(std::move(data), Platform::SceneObject::HandleOf(view), host_);
}

AnimationPtr RadevoCoinAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  const auto* currency = dynamic_cast<const CurrencyAction*>(action.get());
  if (!currency) return CoinAnimationFactory::CreateAnimationByAction(action);
  const std::string& type = currency->type;
  // Handled before the base factory, which would build the count with the shared timing for the
  // same type.
  if (type == CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS)
    return std::make_shared<RadevoAddCurrencyAnimation>(currency->currency, services_.coinsCounter, 0.1f, services_.userCoins);
  if (safeAnchor_ && type == CurrencyAction::ADD_FROM_STREAK_REWARD) return IntoTheSafe(*currency, kStreakFlyingCoins);
  if (safeAnchor_ && type == CurrencyAction::CARD_FLYING_COINS) return IntoTheSafe(*currency, kCardFlyingCoins);
  return CoinAnimationFactory::CreateAnimationByAction(action);
}

// Flights already made keep their own copies of the callbacks; after this the factory has no
// counter, overlay or host to give new ones.
void CoinAnimationFactory::Destroy() {
  services_ = Services{};
  host_ = {};
}

}  // namespace Tillbrook::Game

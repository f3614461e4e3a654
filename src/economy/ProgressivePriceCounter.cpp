#include "economy/ProgressivePriceCounter.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "ProgressivePriceCounter:";

HelperPriceSource& PriceSource() {
  static HelperPriceSource source;
  return source;
}

// The value after `previous` when the defined steps are used up.
int32_t Grown(const ProgressivePrice& price, int32_t previous) {
  int64_t value;
  if (previous == 0)
    value = price.startedPrice >= 1 ? price.startedPrice : price.additionalPrice;
  else
    value = int64_t(previous) + price.additionalPrice;
  if (price.maxPrice >= 1) value = std::min<int64_t>(value, price.maxPrice);
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

int32_t NthProgressiveValue(const ProgressivePrice& price, int32_t n) {
  if (n < 1) n = 1;
  const int32_t defined = static_cast<int32_t>(price.definedSteps.size());
  if (n <= defined) return price.definedSteps[static_cast<size_t>(n - 1)];
  int32_t value = defined > 0 ? price.definedSteps.back() : 0;
  for (int32_t i = defined; i < n; ++i) {
    const int32_t next = Grown(price, value);
    if (next == value && i > defined) break;  // capped: every later value is the same
    value = next;
  }
  return value;
}

FreeHelper* FreeHelperOf(UserProfileData& profile, RewardTypes type) {
  if (!profile.FreeHelpers) return nullptr;
  switch (type) {
    case RewardTypes::freeLevels: return &profile.FreeHelpers->freeRound;
    case RewardTypes::freeUndo: return &profile.FreeHelpers->freeUndo;
    case RewardTypes::freeWildCard: return &profile.FreeHelpers->freeWildCard;
    case RewardTypes::freeExtraCards: return &profile.FreeHelpers->freeAdditionalCard;
    default: return nullptr;
  }
}

// ---- the plain counter ----

ProgressivePriceCounter::ProgressivePriceCounter(ProgressivePrice price, NoFirstAdvance) : _price(std::move(price)) {}

ProgressivePriceCounter::ProgressivePriceCounter(ProgressivePrice price) : _price(std::move(price)) { Add(); }

void ProgressivePriceCounter::Calculate(bool updateHistory) {
  ++Index;
  int32_t value;
  if (_definedStepIndex < static_cast<int32_t>(_price.definedSteps.size()))
    value = _price.definedSteps[static_cast<size_t>(_definedStepIndex)];
  else
    value = Grown(_price, _current);
  _current = value;
  if (updateHistory) {
    _historyDefined.push_back(_definedStepIndex);
    ++_definedStepIndex;
    Sum += value;
  }
}

void ProgressivePriceCounter::Add() {
  Calculate(true);
  _history.push_back(_current);
  onUpdated.Invoke();
}

void ProgressivePriceCounter::Drop() {
  _current = 0;
  _definedStepIndex = 0;
  Add();
}

bool ProgressivePriceCounter::Undo() {
  if (_history.size() < 2 || _historyDefined.size() < 2) {
    Platform::Log::Error(kArea, "undo of the first value of a price; the price stays");
    return false;
  }
  Sum -= _history.back();
  _history.pop_back();
  _current = _history.back();
  _historyDefined.pop_back();
  _definedStepIndex = DefinedStepIndexAfterUndo(_historyDefined.back());
  return true;
}

void ProgressivePriceCounter::SetDiscountValue(uint32_t percent, int32_t roundFactor) {
  _discountPercent = std::min<uint32_t>(percent, 100);
  _discountRoundFactor = roundFactor >= 1 ? roundFactor : 1;
}

int32_t ProgressivePriceCounter::GetCurrentValue() const {
  if (_discountPercent == 0) return _current;
  const int64_t q = (int64_t(_current) * (100 - int64_t(_discountPercent))) / 100;
  const int64_t f = _discountRoundFactor;
  int64_t floored = q / f;
  if (q % f != 0 && q < 0) --floored;
  return static_cast<int32_t>(f * floored);
}

ProgressivePriceCounter::Snapshot ProgressivePriceCounter::TakeSnapshot() const {
  return Snapshot{Index, Sum, _current, _definedStepIndex, _history, _historyDefined};
}

void ProgressivePriceCounter::Restore(const Snapshot& s) {
  Index = s.index;
  Sum = s.sum;
  _current = s.current;
  _definedStepIndex = s.definedStepIndex;
  _history = s.history;
  _historyDefined = s.historyDefined;
  onUpdated.Invoke();
}

// ---- helper prices ----

void HelperProgressivePriceCounter::SetPriceSource(HelperPriceSource source) { PriceSource() = std::move(source); }

HelperProgressivePriceCounter::HelperProgressivePriceCounter(ProgressivePrice price, RewardTypes helperType,
                                                             std::shared_ptr<UserProfileData> profileData,
                                                             int32_t targetUsage)
    : ProgressivePriceCounter(std::move(price), NoFirstAdvance{}),
      _helperType(helperType),
      _profileData(std::move(profileData)),
      _targetUsage(targetUsage) {
  Add();
}

int32_t HelperProgressivePriceCounter::FreeHelpersOfType() const {
  if (!_profileData) return 0;
  const FreeHelper* helper = FreeHelperOf(*_profileData, _helperType);
  return helper ? std::max(0, helper->value) : 0;
}

void HelperProgressivePriceCounter::Calculate(bool updateHistory) {
  const int32_t a = std::min(_targetUsage, FreeHelpersOfType());
  _helpersUsageAmount = std::min(a, 1);
  if (updateHistory) {
    ++Index;
    ++_definedStepIndex;
  }
  const int32_t use = std::max(1, _definedStepIndex);
  const HelperPriceSource& source = PriceSource();
  const int32_t b = source ? source(_helperType, _price, use) : NthProgressiveValue(_price, use);
  const int64_t value = a >= 1 ? 0 : int64_t(b) * (int64_t(_targetUsage) - a);
  _current = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  if (updateHistory) {
    _historyDefined.push_back(_definedStepIndex);
    Sum += _current;
  }
}

// ---- coins per unused card ----

UnusedCardsProgressivePriceCounter::UnusedCardsProgressivePriceCounter(ProgressivePrice price, int32_t roundTo)
    : ProgressivePriceCounter(std::move(price), NoFirstAdvance{}), _roundTo(roundTo) {
  Add();
}

void UnusedCardsProgressivePriceCounter::Calculate(bool updateHistory) {
  if (updateHistory) ++Index;
  int64_t value = int64_t(_price.startedPrice) * Index;
  if (Index >= 2 && _roundTo >= 1) {
    const auto steps = Platform::RoundHalfEven(double(value) / double(_roundTo));
    if (steps) value = *steps * _roundTo;
  }
  _current = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  if (updateHistory) {
    _historyDefined.push_back(_definedStepIndex);
    ++_definedStepIndex;
    Sum += _current;
  }
}

}  // namespace Tillbrook::Game

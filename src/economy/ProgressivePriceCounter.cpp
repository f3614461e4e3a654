/*
 * Computes the successive values of a price and records them so that a use can be taken back. Add
 * runs the virtual Calculate, which sets the current value and step index, then appends the value
 * to the history and tells listeners; Refresh recalculates without a history entry. Values and
 * step indices are kept in two lists that grow and shrink together. The variants bring their own
 * arithmetic: helper prices depend on free helpers and a shared price source, unused-card coins on
 * the number of advances.
 */
#include "economy/ProgressivePriceCounter.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kProgressivePriceCounterArea = "ProgressivePriceCounter:";

// One source is shared by all helper counters. While it is empty, prices come from
// NthProgressiveValue.
HelperPriceSource& PriceSource() {
  static HelperPriceSource source;
  return source;
}

// The value after `previous` when the defined steps are used up.
int32_t Grown(const ProgressivePrice& price, int32_t previous) {
  int64_t value;
  // A previous value of 0 means the price has not started. With startedPrice 100, additionalPrice
  // 50 and maxPrice 180 the values run 100, 150, 180. The sum is made in 64 bits so that it cannot
  // overflow before the cap and the clamp.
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
  // Grows on from the last defined step. With steps 10 and 20, additionalPrice 5 and maxPrice 28,
  // the fourth value takes two rounds: 25, then 30 capped to 28.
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

ProgressivePriceCounter::ProgressivePriceCounter(ProgressivePrice price, NoFirstAdvance) : price_(std::move(price)) {}

// During this constructor Add reaches only this class's Calculate, even for a subclass object.
// That is why the variants build with NoFirstAdvance and call Add themselves.
ProgressivePriceCounter::ProgressivePriceCounter(ProgressivePrice price) : price_(std::move(price)) { Add(); }

void ProgressivePriceCounter::Calculate(bool updateHistory) {
  ++Index;
  int32_t value;
  if (definedStepIndex_ < static_cast<int32_t>(price_.definedSteps.size()))
    value = price_.definedSteps[static_cast<size_t>(definedStepIndex_)];
  else
    value = Grown(price_, current_);
  current_ = value;
  if (updateHistory) {
    historyDefined_.push_back(definedStepIndex_);
    ++definedStepIndex_;
    Sum += value;
  }
}

void ProgressivePriceCounter::Add() {
  Calculate(true);
  history_.push_back(current_);
  onUpdated.Invoke();
}

void ProgressivePriceCounter::Drop() {
  // Both resets are needed: without defined steps the next value grows from current_, so a
  // leftover 150 would go on to 200 instead of back to the started price. Index, Sum and the
  // history carry on, which lets Undo return to the value before the restart.
  current_ = 0;
  definedStepIndex_ = 0;
  Add();
}

bool ProgressivePriceCounter::Undo() {
  if (history_.size() < 2 || historyDefined_.size() < 2) {
    Platform::Log::Error(kProgressivePriceCounterArea, "undo of the first value of a price; the price stays");
    return false;
  }
  Sum -= history_.back();
  history_.pop_back();
  current_ = history_.back();
  historyDefined_.pop_back();
  // The plain counter records the index it used: after entries 0, 1, 2 an undo leaves 1, and the
  // next advance uses 2. The helper variant records the use number already raised, so it takes the
  // entry as it is.
  definedStepIndex_ = DefinedStepIndexAfterUndo(historyDefined_.back());
  return true;
}

void ProgressivePriceCounter::SetDiscountValue(uint32_t percent, int32_t roundFactor) {
  discountPercent_ = std::min<uint32_t>(percent, 100);
  // GetCurrentValue divides by this factor, so it must stay at least 1.
  discountRoundFactor_ = roundFactor >= 1 ? roundFactor : 1;
}

int32_t ProgressivePriceCounter::GetCurrentValue() const {
  if (discountPercent_ == 0) return current_;
  const int64_t q = (int64_t(current_) * (100 - int64_t(discountPercent_))) / 100;
  const int64_t f = discountRoundFactor_;
  int64_t floored = q / f;
  // Division truncates toward zero, so a negative value needs one step more to round down. A price
  // of 155 at 20 percent off gives 124, and with factor 10 becomes 120.
  if (q % f != 0 && q < 0) --floored;
  return static_cast<int32_t>(f * floored);
}

ProgressivePriceCounter::Snapshot ProgressivePriceCounter::TakeSnapshot() const {
  return Snapshot{Index, Sum, current_, definedStepIndex_, history_, historyDefined_};
}

void ProgressivePriceCounter::Restore(const Snapshot& s) {
  Index = s.index;
  Sum = s.sum;
  current_ = s.current;
  definedStepIndex_ = s.definedStepIndex;
  history_ = s.history;
  historyDefined_ = s.historyDefined;
  onUpdated.Invoke();
}

// ---- helper prices ----

void HelperProgressivePriceCounter::SetPriceSource(HelperPriceSource source) { PriceSource() = std::move(source); }

HelperProgressivePriceCounter::HelperProgressivePriceCounter(ProgressivePrice price, RewardTypes helperType,
                                                             std::shared_ptr<UserProfileData> profileData, int32_t targetUsage)
    : ProgressivePriceCounter(std::move(price), NoFirstAdvance{}),
      helperType_(helperType),
      profileData_(std::move(profileData)),
      targetUsage_(targetUsage) {
  Add();
}

int32_t HelperProgressivePriceCounter::FreeHelpersOfType() const {
  if (!profileData_) return 0;
  const FreeHelper* helper = FreeHelperOf(*profileData_, helperType_);
  return helper ? std::max(0, helper->value) : 0;
}

void HelperProgressivePriceCounter::Calculate(bool updateHistory) {
  // A negative target aside, one free helper is enough to make the use cost 0; the count is read
  // afresh on each calculation, so Refresh notices a helper gained or spent.
  const int32_t a = std::min(targetUsage_, FreeHelpersOfType());
  helpersUsageAmount_ = std::min(a, 1);
  if (updateHistory) {
    // Only a recorded advance raises the use number; Refresh prices the same use again.
    ++Index;
    ++definedStepIndex_;
  }
  const int32_t use = std::max(1, definedStepIndex_);
  const HelperPriceSource& source = PriceSource();
  const int32_t b = source ? source(helperType_, price_, use) : NthProgressiveValue(price_, use);
  const int64_t value = a >= 1 ? 0 : int64_t(b) * (int64_t(targetUsage_) - a);
  current_ = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  if (updateHistory) {
    historyDefined_.push_back(definedStepIndex_);
    Sum += current_;
  }
}

// ---- coins per unused card ----

UnusedCardsProgressivePriceCounter::UnusedCardsProgressivePriceCounter(ProgressivePrice price, int32_t roundTo)
    : ProgressivePriceCounter(std::move(price), NoFirstAdvance{}), roundTo_(roundTo) {
  Add();
}

void UnusedCardsProgressivePriceCounter::Calculate(bool updateHistory) {
  if (updateHistory) ++Index;
  int64_t value = int64_t(price_.startedPrice) * Index;
  // The first value stays exact and later ones are rounded to a multiple of roundTo_, halves going
  // to the even step. With startedPrice 15 and roundTo_ 10 the values run 15, 30, 40 (4.5 steps
  // become 4), 60, 80 (7.5 become 8).
  if (Index >= 2 && roundTo_ >= 1) {
    const auto steps = Platform::RoundHalfEven(double(value) / double(roundTo_));
    if (steps) value = *steps * roundTo_;
  }
  current_ = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  if (updateHistory) {
    historyDefined_.push_back(definedStepIndex_);
    ++definedStepIndex_;
    Sum += current_;
  }
}

}  // namespace Tillbrook::Game

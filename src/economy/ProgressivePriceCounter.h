#pragma once
// Prices that grow with each use inside a round (helpers, coins per dropped card, coins per
// unused card). A counter keeps the history of its advances so that undo can step a price back.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/DataTypes.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class UserProfileData;
struct FreeHelper;

class ProgressivePriceCounter {
 public:
  // Makes the first advance at once: the first value is ready.
  explicit ProgressivePriceCounter(ProgressivePrice price);
  virtual ~ProgressivePriceCounter() = default;
  ProgressivePriceCounter(const ProgressivePriceCounter&) = delete;
  ProgressivePriceCounter& operator=(const ProgressivePriceCounter&) = delete;

  Platform::Event<> onUpdated;

  void Add();
  void Refresh() { Calculate(false); }
  // Back to the first value (recorded as an advance).
  void Drop();
  // Back to the previous recorded value. The construction's advance cannot be taken back: with a
  // single entry left the call is refused (false, logged).
  bool Undo();
  void SetDiscountValue(uint32_t percent, int32_t roundFactor);
  int32_t GetCurrentValue() const;
  bool IsDiscounted() const { return discountPercent_ != 0; }
  bool IsModelValid() const { return price_.IsValid(); }
  const ProgressivePrice& price() const { return price_; }

  int32_t Index = 0;
  int32_t Sum = 0;

  // Everything a later Restore needs to bring the counter back exactly (undo of a restart).
  struct Snapshot {
    int32_t index = 0, sum = 0, current = 0, definedStepIndex = 0;
    std::vector<int32_t> history, historyDefined;
  };
  Snapshot TakeSnapshot() const;
  void Restore(const Snapshot& snapshot);

 protected:
  // Builds without the first advance; the variants make it once their own fields are set.
  struct NoFirstAdvance {};
  ProgressivePriceCounter(ProgressivePrice price, NoFirstAdvance);
  virtual void Calculate(bool updateHistory);
  // The defined-step index the next advance uses after an undo whose remaining last entry is given.
  virtual int32_t DefinedStepIndexAfterUndo(int32_t lastEntry) const { return lastEntry + 1; }

  ProgressivePrice price_;
  uint32_t discountPercent_ = 0;
  int32_t discountRoundFactor_ = 1;
  std::vector<int32_t> history_;
  std::vector<int32_t> historyDefined_;
  int32_t current_ = 0;
  int32_t definedStepIndex_ = 0;
};

// The price of the n-th use (n from 1) of an in-round helper. The application's coin-price module
// sets it; without one, a helper's price is the n-th defined step of its own setting (the last
// one repeating), which is what the price module answers while prices follow the glade tables.
using HelperPriceSource = std::function<int32_t(RewardTypes helper, const ProgressivePrice& setting, int32_t use)>;

class HelperProgressivePriceCounter : public ProgressivePriceCounter {
 public:
  static constexpr bool IS_ONLY_ONE_BOOSTER_USAGE = true;

  HelperProgressivePriceCounter(ProgressivePrice price, RewardTypes helperType, std::shared_ptr<UserProfileData> profileData,
                                int32_t targetUsage);

  // How many free helpers the current use takes (0 or 1).
  int32_t GetHelpersUsedAmount() const { return helpersUsageAmount_; }
  RewardTypes helperType() const { return helperType_; }

  static void SetPriceSource(HelperPriceSource source);

 protected:
  void Calculate(bool updateHistory) override;
  // The helper records the use number itself, not the index before it.
  int32_t DefinedStepIndexAfterUndo(int32_t lastEntry) const override { return lastEntry; }

 private:
  int32_t FreeHelpersOfType() const;

  RewardTypes helperType_;
  std::shared_ptr<UserProfileData> profileData_;
  int32_t targetUsage_;
  int32_t helpersUsageAmount_ = 0;
};

class UnusedCardsProgressivePriceCounter : public ProgressivePriceCounter {
 public:
  UnusedCardsProgressivePriceCounter(ProgressivePrice price, int32_t roundTo);

 protected:
  void Calculate(bool updateHistory) override;

 private:
  int32_t roundTo_;
};

// The n-th value (n from 1) of a price that is never restarted: the defined steps, then the
// previous value plus the addition, capped at the maximum (a maximum below 1 caps nothing).
int32_t NthProgressiveValue(const ProgressivePrice& price, int32_t n);

// The free-helper counter of a kind in the profile, or none.
FreeHelper* FreeHelperOf(UserProfileData& profile, RewardTypes type);

}  // namespace Tillbrook::Game

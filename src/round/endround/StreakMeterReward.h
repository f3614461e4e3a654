#pragma once
// What the streak meter asks of the running events' in-level parts: the items each pays for a
// completed streak purpose.
#include <cstdint>
#include <optional>
#include <string>

#include "data/DataTypes.h"
#include "economy/Currency.h"

namespace Tillbrook::Game {

// An in-level part of a live-ops event that pays its items for each completed streak purpose.
class IHasStreakMeterReward {
 public:
  virtual ~IHasStreakMeterReward() = default;
  virtual std::optional<Currency> TryChangeItemsCountOnStreak(float amount) = 0;
  virtual CurrencyTypes GetCurrencyType() const = 0;
  virtual LiveOpsEventType GetEventType() const = 0;
  virtual void UndoCountItems(int32_t items) = 0;
  virtual std::string GetStreakIconName() const = 0;
};

}  // namespace Tillbrook::Game

#pragma once
// The dice board's part in a level: every completed streak goal pays StreakCurrencyReward tickets
// times the goal's multiplier (halves to even: 1.5 x 15 = 22.5 pays 22), taken back on undo. The
// tickets join the balance only when the won round hands them to the event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/Currency.h"
#include "events/dice/DicesConfig.h"
#include "liveops/LiveOpsInterfaces.h"
#include "round/endround/StreakMeterReward.h"

namespace Tillbrook::Game {

class DicesUserData;

class DicesGameManager : public LiveOpsGameManager, public IHasStreakMeterReward {
 public:
  // The level-end dialog's ticket counter: the tickets of the round over the balance they join.
  struct SafeCounter {
    int32_t result = 0;
    int32_t startValue = 0;
    CurrencyTypes currency = CurrencyTypes::Ticket;
    LiveOpsEventType eventType = LiveOpsEventType::Dices;
    std::string topCounterIcon = "DicesCurrencyCounterIcon";
  };

  DicesGameManager(std::function<DicesUserData*()> model, std::shared_ptr<const DicesConfig> config, std::string streakIcon = {});

  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override;
  void Destroy() override {}
  int32_t CollectedItems() const override { return collectedItems_; }

  std::optional<Currency> TryChangeItemsCountOnStreak(float multiplier) override;
  CurrencyTypes GetCurrencyType() const override { return CurrencyTypes::Ticket; }
  LiveOpsEventType GetEventType() const override { return LiveOpsEventType::Dices; }
  void UndoCountItems(int32_t items) override { collectedItems_ -= items; }
  std::string GetStreakIconName() const override { return streakIcon_; }

  int32_t CurrentMultiplier() const;
  int32_t CurrentCollectedCurrency() const;
  // The level-end counter, none when the round won no tickets.
  std::optional<SafeCounter> AddSafeCounter() const;
  static constexpr const char* SafeToCounterFlyingCurrency() { return "Dices_SafeToCounterFlyingCurrency"; }

 private:
  std::function<DicesUserData*()> model_;
  std::shared_ptr<const DicesConfig> config_;
  std::string streakIcon_;
  int32_t collectedItems_ = 0;
};

}  // namespace Tillbrook::Game

/*
 * Counts the tickets a level earns on streaks, apart from the balance in the player's record. The
 * count starts from the round context in Init, grows in TryChangeItemsCountOnStreak, shrinks in
 * UndoCountItems and is read for the level-end counter. The record is fetched through model_ at
 * each use and may be null.
 */
#include "events/dice/DicesGameManager.h"

#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "platform/codec/Rounding.h"

namespace Tillbrook::Game {

// A null configuration is replaced by a default one, so config_ is used without a test.
DicesGameManager::DicesGameManager(std::function<DicesUserData*()> model, std::shared_ptr<const DicesConfig> config,
                                   std::string streakIcon)
    : model_(std::move(model)),
      config_(config ? std::move(config) : std::make_shared<DicesConfig>()),
      streakIcon_(std::move(streakIcon)) {}

void DicesGameManager::Init(const LiveOpsRoundContext& context) { collectedItems_ = context.collectedPoints; }

bool DicesGameManager::IsAvailable() const {
  const DicesUserData* record = model_ ? model_() : nullptr;
  return record && record->gameManagerAvailable;
}

std::optional<Currency> DicesGameManager::TryChangeItemsCountOnStreak(float multiplier) {
  if (!model_ || !model_()) return std::nullopt;
  const auto rounded =
      Platform::RoundHalfEvenToInt32(static_cast<double>(config_->StreakCurrencyReward) * static_cast<double>(multiplier));
  // A failed rounding counts as 0 and, like any gain below 1, leaves the count alone.
  const int32_t tickets = rounded ? *rounded : 0;
  if (tickets <= 0) return std::nullopt;
  // Holds the count before and after: 30 tickets and a gain of 22 give 30 and 52.
  const Currency change(collectedItems_, collectedItems_ + tickets);
  collectedItems_ += tickets;
  return change;
}

int32_t DicesGameManager::CurrentMultiplier() const {
  const DicesUserData* record = model_ ? model_() : nullptr;
  return record ? record->currentMultiplier : 1;
}

int32_t DicesGameManager::CurrentCollectedCurrency() const {
  const DicesUserData* record = model_ ? model_() : nullptr;
  return record ? record->currentCollectedCurrency : 0;
}

std::optional<DicesGameManager::SafeCounter> DicesGameManager::AddSafeCounter() const {
  if (collectedItems_ == 0) return std::nullopt;
  SafeCounter counter;
  counter.result = collectedItems_;
  counter.startValue = CurrentCollectedCurrency();
  return counter;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesGameManager)

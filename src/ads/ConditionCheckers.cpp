/*
 * Decides, from the player's record, the ad counters and the clock, whether an ad may be offered
 * now. The profile-based checks fetch the profile through their source on every call, so a change
 * in the player's record counts at the next check. The view limits read the counters in the shared
 * RewardedAdsData instead, and the period arithmetic all goes through PeriodOf. Without its data a
 * check mostly refuses; the two purchase checks instead treat a missing profile as a player
 * without purchases and pass.
 */
#include "ads/ConditionCheckers.h"

#include <nlohmann/json.hpp>

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Corvanta::Ads::ConditionCheckers {
using Tillbrook::Game::RewardedAdsData;

// Every entry counts as a purchase, even one that is no object or has no numeric timestamp; such
// entries just leave lastTimeMs alone. The largest stamp is kept, so the order of the history does
// not matter.
PurchaseFacts PurchasesOf(const Tillbrook::Game::UserProfileData* profile) {
  PurchaseFacts f;
  if (!profile || !profile->PaymentHistory) return f;
  for (const auto& t : profile->PaymentHistory->completedTransactions) {
    ++f.count;
    if (!t.is_object()) continue;
    auto it = t.find("timestamp");
    if (it != t.end() && it->is_number()) {
      const auto ms = static_cast<std::int64_t>(it->get<double>());
      if (ms > f.lastTimeMs) f.lastTimeMs = ms;
    }
  }
  return f;
}

// Integer division drops the unfinished period. With p = 3600, lastCollectedPeriod = 5, a counter
// start of 1000 and now = 8300, (8300 + 18000 - 1000) / 3600 gives 7: two whole periods after the
// fifth.
std::int64_t TimeConditionChecker::PeriodOf(const RewardedAdsData& d, std::int64_t p, std::int64_t nowSeconds) {
  if (p == 0) return 0;
  return (nowSeconds + d.lastCollectedPeriod * p - d.lastCounterStartTimeUnixSeconds) / p;
}

std::int64_t TimeConditionChecker::GetCurrentTimeWithOffset() const {
  if (!data_) return 0;
  return now_() / 1000 + data_->lastCollectedPeriod * periodOffset_ - data_->lastCounterStartTimeUnixSeconds;
}

std::int64_t TimeConditionChecker::GetPeriod() const { return data_ ? PeriodOf(*data_, periodOffset_, now_() / 1000) : 0; }

// The period is the one of now, not the record's last one: the record's is only as fresh as the ads
// clock's last tick.
std::int64_t TimeConditionChecker::GetNextPeriodStartSeconds() const {
  if (!data_) return 0;
  // With the numbers above, 1000 + 3600 * (7 - 5 + 1) = 11800, the first second of period 8.
  return data_->lastCounterStartTimeUnixSeconds + periodOffset_ * (GetPeriod() - data_->lastCollectedPeriod + 1);
}

bool TimeConditionChecker::Check() const {
  if (!data_) return false;
  // Once a newer period has begun, the stored count belongs to an older one and no longer blocks,
  // even if it was not reset yet.
  return data_->lastCollectedPeriod < GetPeriod() || data_->showCountPerPeriod < maxViewPerPeriod_;
}

bool LevelAndAttemptPurchaseConditionChecker::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return false;
  const std::int64_t played = profile->TotalPlayedLevelsAmount();
  // A first purchase at or after the lower threshold makes that threshold enough. With z_ = 60 and
  // m_ = 80, a first purchase on level 65 passes from 60 played levels; one on level 30 falls
  // through to the rules below.
  if (f_ >= 1 && f_ >= z_) return played >= z_;
  if (played >= m_) return true;
  const bool pressedBuy = profile->PaymentHistory && profile->PaymentHistory->buyButtonWasClickedOnce;
  return played >= z_ && !pressedBuy;
}

bool LevelConditionChecker::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile && profile->TotalPlayedLevelsAmount() >= min_;
}

bool CoinsConditionChecker::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return false;
  const std::int32_t freeRounds =
      profile->FreeHelpers ? profile->FreeHelpers->GetCountByType(Tillbrook::Game::RewardTypes::freeLevels) : 0;
  return profile->Coins() <= maxCoins_ && freeRounds <= maxFreeRounds_;
}

// A negative limit passes before data_ is looked at, so an unlimited placement needs no counters.
bool UsesPerSessionConditionChecker::Check() const { return max_ < 0 || (data_ && data_->showCountInSession < max_); }

bool PlayedDaysGreatOrEqualConditionChecker::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile && profile->PlayedDaysCount() >= threshold_;
}

bool GladesCompletedGreatOrEqual::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile && profile->CurrentGladeId() >= threshold_;
}

bool PayersConditionChecker::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  if (PurchasesOf(profile.get()).count == 0) return true;
  Platform::Log::Info("ADS:", "PayersConditionChecker: false");
  return false;
}

bool PaymentsByDaysConditionChecker::Check() const {
  const auto profile = profile_ ? profile_() : nullptr;
  const PurchaseFacts f = PurchasesOf(profile.get());
  // The boundary is inclusive: with the default offset the check passes again exactly 14 days
  // after the latest stamp.
  return f.count == 0 || f.lastTimeMs + settings_.PaymentOffset <= now_();
}

}  // namespace Corvanta::Ads::ConditionCheckers

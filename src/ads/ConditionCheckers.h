#pragma once
// The small conditions that decide whether a placement may offer its ad. Each keeps only what it was
// built with and reads the player's data afresh at every check.
#include <cstdint>
#include <functional>
#include <memory>

namespace Tillbrook::Game {
class UserProfileData;
class RewardedAdsData;
struct AdsPlacementSettings;
}  // namespace Tillbrook::Game

namespace Corvanta::Ads::ConditionCheckers {

using ProfileSource = std::function<std::shared_ptr<Tillbrook::Game::UserProfileData>()>;
using Clock = std::function<std::int64_t()>;  // the game clock, Unix milliseconds

class IConditionChecker {
 public:
  virtual ~IConditionChecker() = default;
  virtual bool Check() const = 0;
};

// The period rule of a placement's view limit. P = PeriodOffset seconds, C = lastCollectedPeriod,
// S = lastCounterStartTimeUnixSeconds: the current period is (now + C*P - S) / P (0 when P is 0),
// so C plus the whole periods elapsed since S.
class TimeConditionChecker final : public IConditionChecker {
 public:
  TimeConditionChecker(std::shared_ptr<Tillbrook::Game::RewardedAdsData> data, std::int64_t periodOffset,
                       std::int32_t maxViewPerPeriod, Clock now)
      : data_(std::move(data)), periodOffset_(periodOffset), maxViewPerPeriod_(maxViewPerPeriod), now_(std::move(now)) {}
  bool Check() const override;
  std::int64_t GetCurrentTimeWithOffset() const;
  std::int64_t GetPeriod() const;
  std::int64_t GetNextPeriodStartSeconds() const;
  // The same arithmetic for a record the caller holds (the ads clock).
  static std::int64_t PeriodOf(const Tillbrook::Game::RewardedAdsData& data, std::int64_t periodOffset, std::int64_t nowSeconds);

 private:
  std::shared_ptr<Tillbrook::Game::RewardedAdsData> data_;
  std::int64_t periodOffset_;
  std::int32_t maxViewPerPeriod_;
  Clock now_;
};

// F: the level of the first purchase (below 1: never bought), Z: the lower threshold, M: the upper.
class LevelAndAttemptPurchaseConditionChecker final : public IConditionChecker {
 public:
  LevelAndAttemptPurchaseConditionChecker(std::int32_t firstPurchaseOnLevel,
                                          std::int32_t minLevelWithAttemptPurchaseZeroThreshold, std::int32_t minLevelThreshold,
                                          ProfileSource profile)
      : f_(firstPurchaseOnLevel),
        z_(minLevelWithAttemptPurchaseZeroThreshold),
        m_(minLevelThreshold),
        profile_(std::move(profile)) {}
  bool Check() const override;

 private:
  std::int32_t f_, z_, m_;
  ProfileSource profile_;
};

class LevelConditionChecker final : public IConditionChecker {
 public:
  LevelConditionChecker(std::int32_t minThreshold, ProfileSource profile) : min_(minThreshold), profile_(std::move(profile)) {}
  bool Check() const override;

 private:
  std::int32_t min_;
  ProfileSource profile_;
};

class CoinsConditionChecker final : public IConditionChecker {
 public:
  CoinsConditionChecker(std::int32_t maxCoinsValue, std::int32_t maxFreeRoundsValue, ProfileSource profile)
      : maxCoins_(maxCoinsValue), maxFreeRounds_(maxFreeRoundsValue), profile_(std::move(profile)) {}
  bool Check() const override;

 private:
  std::int32_t maxCoins_, maxFreeRounds_;
  ProfileSource profile_;
};

class UsesPerSessionConditionChecker final : public IConditionChecker {
 public:
  UsesPerSessionConditionChecker(std::shared_ptr<Tillbrook::Game::RewardedAdsData> data, std::int32_t maxUsesPerSession)
      : data_(std::move(data)), max_(maxUsesPerSession) {}
  bool Check() const override;

 private:
  std::shared_ptr<Tillbrook::Game::RewardedAdsData> data_;
  std::int32_t max_;
};

class PlayedDaysGreatOrEqualConditionChecker final : public IConditionChecker {
 public:
  PlayedDaysGreatOrEqualConditionChecker(std::int32_t threshold, ProfileSource profile)
      : threshold_(threshold), profile_(std::move(profile)) {}
  bool Check() const override;

 private:
  std::int32_t threshold_;
  ProfileSource profile_;
};

class GladesCompletedGreatOrEqual final : public IConditionChecker {
 public:
  GladesCompletedGreatOrEqual(std::int32_t threshold, ProfileSource profile)
      : threshold_(threshold), profile_(std::move(profile)) {}
  bool Check() const override;

 private:
  std::int32_t threshold_;
  ProfileSource profile_;
};

// Kept for the settings that name it; no placement builds it.
class PayersConditionChecker final : public IConditionChecker {
 public:
  struct Settings {
    std::int64_t PaymentOffset = 1'209'600'000;  // ms: 14 days
  };
  PayersConditionChecker(Settings settings, ProfileSource profile) : settings_(settings), profile_(std::move(profile)) {}
  bool Check() const override;

 private:
  Settings settings_;
  ProfileSource profile_;
};

class PaymentsByDaysConditionChecker final : public IConditionChecker {
 public:
  PaymentsByDaysConditionChecker(PayersConditionChecker::Settings settings, ProfileSource profile, Clock now)
      : settings_(settings), profile_(std::move(profile)), now_(std::move(now)) {}
  bool Check() const override;

 private:
  PayersConditionChecker::Settings settings_;
  ProfileSource profile_;
  Clock now_;
};

// The purchases of the payment history: their count and the latest time stamp (Unix ms, 0 without).
struct PurchaseFacts {
  std::int32_t count = 0;
  std::int64_t lastTimeMs = 0;
};
PurchaseFacts PurchasesOf(const Tillbrook::Game::UserProfileData* profile);

}  // namespace Corvanta::Ads::ConditionCheckers

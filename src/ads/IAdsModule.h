#pragma once
// What a placement binds through: the ads module's side that placements see.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdProvider.h"
#include "ads/AdsSettingsConfig.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {
class UserProfileData;
}

namespace Corvanta::Ads {

enum class AdsWatchStatus { StartWatch = 0, Reward = 1 };

class IAdsModule {
 public:
  virtual ~IAdsModule() = default;
  // True once the ad service was started in this run.
  virtual bool IsActive() const = 0;
  virtual bool TryGetPlacementHandler(const PlacementId& placement, IAdPlacementHandler*& handler) = 0;
  // The settings record in force; it stays valid as long as it is held.
  virtual std::shared_ptr<const Tillbrook::Game::AdsSettingsConfig> Config() const = 0;
  virtual std::shared_ptr<Tillbrook::Game::UserProfileData> Profile() const = 0;
  // The game clock, Unix milliseconds.
  virtual std::int64_t Now() const = 0;
  virtual void SendWatchEvent(const std::string& placement, AdsWatchStatus status) = 0;
  // The "no ad now" answer to a tap on an ad that cannot be shown.
  virtual void ShowUnavailable() = 0;
  // The hang guard forbids interstitials in this run.
  virtual bool InterstitialDisabled() const = 0;

  Platform::Event<> OnPeriodChanged;
  Platform::Event<> OnDayChanged;
  // After a confirmed payment, once the settings were chosen again.
  Platform::Event<> OnPaymentChanged;
  // After a payment confirmed late (its purchase flow had ended before the confirmation came).
  Platform::Event<> OnLatePaymentSuccess;
};

}  // namespace Corvanta::Ads

#pragma once
// The ads module: starts the ad service once the player agreed (unless the hang guard forbids it in
// this run), chooses the ads settings that apply to the player, binds the rewarded placements,
// keeps their view counters moving with the ads clock (one step a second of game time) and reports
// what happens to analytics. The service's callbacks reach the game through the hand-over queue,
// one a frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ANRDetectorManager.h"
#include "ads/AdProvider.h"
#include "ads/AdsSettingsConfig.h"
#include "ads/HandOverQueue.h"
#include "ads/IAdsModule.h"
#include "core/BaseAppModule.h"
#include "platform/services/StandIn.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Tillbrook::Game {
class BaseAdMediator;
class InterstitialAdMediator;
}  // namespace Tillbrook::Game

namespace Corvanta::Ads {

// The install's attribution as the settings choice reads it.
struct AdsAttribution {
  std::string campaign;
  std::string mediaSource;
  std::optional<std::string> status;  // "af_status"; none without a conversion record
};

class AdsManager final : public Core::Structure::BaseAppModule, public IAdsModule {
 public:
  struct Services {
    std::shared_ptr<Platform::Ads::IAdMediationService> sdk;
    ANRDetectorManager* anr = nullptr;
    std::function<std::shared_ptr<Tillbrook::Game::UserProfileData>()> profile;
    std::function<std::int32_t()> sessionIndex;
    std::function<std::int64_t()> now;         // the game clock, Unix ms
    std::function<std::int32_t()> dayOfMonth;  // the game clock's UTC day, 1 to 31
    std::function<void(const Analytics::HACustomEvent&)> send;
    std::function<std::shared_ptr<const Tillbrook::Game::AdsSettingsConfigContainer>()> container;
    std::function<AdsAttribution()> attribution;
    std::function<bool()> earlyAccessDevice;
    // The gates of the start: the ads' resource pack is there, the dialog of the doubled harvest
    // can be made, and the player agreed.
    std::function<bool()> packAvailable;
    std::function<bool()> harvestDialogAvailable;
    std::function<bool()> consentGiven;
    // The outside analytics service's own event log, where the revenue of each impression goes
    // ("ad_impression"); called on the main thread.
    std::function<void(const std::string& name, const Platform::Services::ParamMap& parameters)> logOutsideEvent;
    std::string appKey;  // the deployment's; the settings' key when empty
    std::function<void()> showUnavailable;
    std::function<std::string()> appStateJson;
    // The levels played since the game started (the interstitial's rhythm).
    std::function<std::int32_t()> playedLevelsInSession;
  };

  std::string ClassName() const override { return "AdsManager"; }
  void Configure(Services services) { services_ = std::move(services); }
  void SetDependencies(std::vector<Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;

  // A placement the module binds whenever it can (at the start, and at once when already active).
  void RegisterPlacement(const std::shared_ptr<Tillbrook::Game::BaseAdMediator>& placement);
  // Between a round and the map: an interstitial when its rules allow; `finished` runs once in every
  // case (at once when none is shown).
  void TryShowInterstitial(std::function<void()> finished);
  Tillbrook::Game::InterstitialAdMediator* interstitial() const { return interstitial_.get(); }
  // An ad is on show: a show was started and its end has not reached the game yet (the service has
  // not answered it, or the placement that started it has not had the answer). It lasts as long as
  // the ad does, in real time, however many frames pass meanwhile.
  bool AdOnShow() const;
  // The player agreed after the start: the service starts now.
  void OnConsentGiven();

  // IAdsModule
  bool IsActive() const override { return isActive_; }
  bool TryGetPlacementHandler(const PlacementId& placement, IAdPlacementHandler*& handler) override;
  std::shared_ptr<const Tillbrook::Game::AdsSettingsConfig> Config() const override { return config_; }
  std::shared_ptr<Tillbrook::Game::UserProfileData> Profile() const override;
  std::int64_t Now() const override;
  void SendWatchEvent(const std::string& placement, AdsWatchStatus status) override;
  void ShowUnavailable() override;
  bool InterstitialDisabled() const override { return services_.anr && services_.anr->InterstitialDisabled(); }

  const Tillbrook::Game::AdsPlacementSettings* GetAdSettings(const std::string& placement) const;
  // Chooses the settings again; `byPurchasing` after a confirmed payment.
  void TryUpdateConfig(bool byPurchasing);
  // After a confirmed payment: the ads-state report, then the settings.
  void OnPaymentChanged();
  // A payment confirmed late (after its purchase flow had ended): every placement binds again.
  void OnLatePaymentSuccess();
  // The market's catalogue changed: the settings are chosen again.
  void OnMarketUpdated() { TryUpdateConfig(false); }
  bool IsAdsActiveForAnalytic();
  // On every screen change and after each payment: "adsInitedEvent" when the answer changed.
  void TrySendAdsActiveAnalytics();
  void SetPaused(bool paused);
  // One step of the ads clock (the routine's, and the tests').
  void UpdateAdsTimeStep();
  // The per-frame hand-over: runs at most one of the service's callbacks.
  bool DispatchOne();
  HandOverQueue& queue() { return queue_; }
  Platform::Ads::IAdMediationService* sdk() const { return services_.sdk.get(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool InitProvider();
  void OnProviderInited();
  Platform::Routine AdsClock();
  Platform::Routine After(float seconds, std::function<void()> step);
  const Tillbrook::Game::AdsSettingsConfig* Choose(bool sendEvent);
  void LogGroupChanging(bool byPurchasing);
  void OnImpression(const Platform::Ads::ImpressionData& impression);
  Tillbrook::Game::AdsPayer Payer() const;

  Services services_;
  std::vector<Core::Structure::IAppModule*> dependencies_;
  HandOverQueue queue_;
  std::unique_ptr<IronSourceProvider> provider_;
  std::shared_ptr<const Tillbrook::Game::AdsSettingsConfig> config_;
  const Tillbrook::Game::AdsSettingsConfig* chosenFrom_ = nullptr;  // in the container
  std::shared_ptr<const Tillbrook::Game::AdsSettingsConfigContainer> container_;
  std::map<std::string, std::optional<Tillbrook::Game::AdsPlacementSettings>> adsSettingsCache_;
  std::vector<std::weak_ptr<Tillbrook::Game::BaseAdMediator>> placements_;
  std::shared_ptr<Tillbrook::Game::InterstitialAdMediator> interstitial_;
  std::int32_t lastSessionUse_ = -1;
  std::int32_t dayOfSessionStart_ = 0;
  bool isActive_ = false;
  bool providerStarting_ = false;
  bool lastIsAdActiveForAnalyticsValue_ = false;
  bool isAdsActiveForAnalytic_ = false;
  Platform::Subscription focus_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Corvanta::Ads

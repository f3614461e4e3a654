#pragma once
// The analytics adapters of the three outside services (install attribution "af", social app
// events "fb", the mobile platform's analytics "firebase") and the attribution's conversion
// callback.
//
// Nothing reaches an outside service before the player has agreed to the privacy policy: an
// adapter starts its service only once the consent query says yes (TryStart, called again when the
// player agrees), and drops every event until then. Keys come from the deployment, never from the
// source.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/services/Attribution.h"
#include "platform/services/StandIn.h"
#include "services/analytics/BaseHAAdapter.h"

namespace Platform::Social {
class IAppEventsService;
}
namespace Platform::EngineAnalytics {
class IEngineAnalytics;
}
namespace Platform::AppServices {
class LocalAppPlatform;
}
namespace Corvanta::Privacy {
class IConsentQuery;
}

namespace Corvanta::Analytics {

// An adapter whose destination is outside the game: its service is started once, when the player
// has agreed (and whatever else the adapter waits for is ready).
class OutsideHAAdapter : public BaseHAAdapter {
 public:
  void SetConsent(const Corvanta::Privacy::IConsentQuery* consent) { consent_ = consent; }
  // Starts the service when it may; true once started.
  bool TryStart();
  bool started() const { return started_; }

 protected:
  virtual bool ReadyToStart() const { return true; }
  virtual void StartService() = 0;

 private:
  const Corvanta::Privacy::IConsentQuery* consent_ = nullptr;
  bool started_ = false;
};

// Stores the conversion data and announces it to the start-up summary and the invitee flow.
class AppsFlyerConversionCallback final : public Platform::Attribution::IConversionListener {
 public:
  static constexpr const char* kPreference = "CONVERSION_DATA";
  Platform::Event<const std::string&> OnReceivedConversionData;

  void OnConversionDataSuccess(const std::string& json) override;
  void OnConversionDataFail(const std::string&) override {}
  void OnAppOpenAttribution(const std::string&) override {}
  void OnAppOpenAttributionFailure(const std::string&) override {}
};

class AppsFlyerAnalyticsAdapter final : public OutsideHAAdapter {
 public:
  struct Settings {
    std::string AppID;
    std::string DevKey;  // the deployment's developer key
    std::string inviteLinkDomain;
  };
  AppsFlyerAnalyticsAdapter(std::shared_ptr<Platform::Attribution::IAttributionService> sdk, Settings settings,
                            std::shared_ptr<AppsFlyerConversionCallback> callback);

  std::string Id() const override { return "af"; }
  void SetUserId(const std::string& id) override;
  // The device's attribution id, asked of the service until it has one (empty before the start).
  std::string GetAppsflyerId();
  // The tracking prompt's "continue": the service asks the device for leave to track. Only a
  // started service (the player agreed to the policy) asks; false when it could not.
  bool InitTracking();
  AppsFlyerConversionCallback& conversionCallback() { return *callback_; }

 protected:
  void StartService() override;
  std::map<std::string, std::string> GetEventsMap() override { return {{"purchase", "af_purchase"}}; }
  std::map<std::string, std::string> GetParametersMap() override;
  void DefaultMethod(const std::string& category, const std::string& name, const HAEventParameters& parameters) override;

 private:
  std::shared_ptr<Platform::Attribution::IAttributionService> sdk_;
  Settings settings_;
  std::shared_ptr<AppsFlyerConversionCallback> callback_;
  std::string appsflyerId_;
  std::string userId_;  // given before the start, handed over at it
  std::map<std::string, std::string> texts_;
};

class FacebookAnalyticsAdapter : public OutsideHAAdapter {
 public:
  explicit FacebookAnalyticsAdapter(std::shared_ptr<Platform::Social::IAppEventsService> sdk) : sdk_(std::move(sdk)) {}
  std::string Id() const override { return "fb"; }
  // The application came back to the foreground.
  void OnApplicationForeground();

 protected:
  void StartService() override;
  virtual void OnInitializationComplete();
  virtual void LogPurchase(const std::string& category, const std::string& name, const HAEventParameters& parameters);
  std::map<std::string, HAEventHandler::Call> GetStandardMethods() override;
  void DefaultMethod(const std::string& category, const std::string& name, const HAEventParameters& parameters) override;
  void LogPurchaseOf(HAEventParameters parameters, const std::string& priceKey, const std::string& currencyKey);

  std::shared_ptr<Platform::Social::IAppEventsService> sdk_;
};

// The game's variant: the SDK's automatic logging stays as it is, and only the events the table
// names for the service's own activation and purchase take the special paths.
class LMFacebookAnalyticsAdapter final : public FacebookAnalyticsAdapter {
 public:
  using FacebookAnalyticsAdapter::FacebookAnalyticsAdapter;
  void OnApplicationForeground();

 protected:
  void OnInitializationComplete() override {}
  void LogPurchase(const std::string& category, const std::string& name, const HAEventParameters& parameters) override;
  std::map<std::string, HAEventHandler::Call> GetStandardMethods() override;
  std::map<std::string, std::string> GetParametersMap() override;
};

// The mobile platform's analytics; it starts once the platform said whether it is there.
class FirebaseAnalyticsAdapter : public OutsideHAAdapter {
 public:
  struct Services {
    std::shared_ptr<Platform::AppServices::LocalAppPlatform> sdk;
    std::function<std::optional<bool>()> isAvailable;  // nothing until the platform's check ended
    std::function<std::string()> userId;               // the stored "UserId"
    bool productionAnalytics = false;
  };
  explicit FirebaseAnalyticsAdapter(Services services) : services_(std::move(services)) {}
  std::string Id() const override { return "firebase"; }
  void SetUserId(const std::string& id) override;
  // The platform's typed parameters: integers as 64-bit integers, reals as doubles, the rest as text.
  static Platform::Services::ParamMap ToPlatform(const HAEventParameters& parameters);

 protected:
  bool ReadyToStart() const override;
  void StartService() override;
  std::map<std::string, std::string> GetEventsMap() override;
  std::map<std::string, std::string> GetParametersMap() override;
  void DefaultMethod(const std::string& category, const std::string& name, const HAEventParameters& parameters) override;
  bool Available() const;

  Services services_;
};

// The engine's own analytics: every event the table names for it goes as a custom event, and the
// table's "purchase" as an in-app purchase transaction, which takes the purchase's "context",
// "price", "productId" and "transactionId" out of the parameters.
class NativeAnalyticsAdapter final : public OutsideHAAdapter {
 public:
  static constexpr const char* kContext = "context";
  static constexpr const char* kPrice = "price";
  static constexpr const char* kProductId = "productId";
  static constexpr const char* kTransactionId = "transactionId";

  explicit NativeAnalyticsAdapter(std::shared_ptr<Platform::EngineAnalytics::IEngineAnalytics> sdk) : sdk_(std::move(sdk)) {}
  std::string Id() const override { return "Enginestat"; }

 protected:
  void StartService() override {}
  std::map<std::string, HAEventHandler::Call> GetStandardMethods() override;
  void DefaultMethod(const std::string& category, const std::string& name, const HAEventParameters& parameters) override;
  // A purchase without a price is not a transaction: it is left out, with a warning.
  void OnPurchaseDone(const std::string& category, const std::string& name, const HAEventParameters& parameters);

 private:
  std::shared_ptr<Platform::EngineAnalytics::IEngineAnalytics> sdk_;
};

// What the game's platform adapter tells the platform of the player before every event.
struct PlayerProperties {
  bool ready = false;  // the data, live-ops and battle pass modules have started
  std::function<std::map<std::string, bool>()> liveOpsTutorialLayers;
  int64_t installTimeRounded = 0;  // Unix ms
  int64_t coins = 0;
  int64_t completedLevels = 0;
  std::optional<std::pair<int64_t, int64_t>> wheelStars;  // target, progress; none without a wheel record
  bool battlePassActive = false;
  bool battlePassPremium = false;
  int64_t battlePassEnd = 0;
  int64_t battlePassStage = 0;
};

class LmFirebaseAnalyticsManager final : public FirebaseAnalyticsAdapter {
 public:
  static constexpr int64_t kLayersCacheMs = 300000;
  LmFirebaseAnalyticsManager(Services services, std::function<PlayerProperties()> player, std::function<int64_t()> nowMs)
      : FirebaseAnalyticsAdapter(std::move(services)), player_(std::move(player)), nowMs_(std::move(nowMs)) {}

 protected:
  void PreSendProcessing(const HalvernAnalyticsEvent& event) override;

 private:
  std::function<PlayerProperties()> player_;
  std::function<int64_t()> nowMs_;
  std::optional<std::map<std::string, bool>> layers_;
  int64_t layersTime_ = 0;
};

}  // namespace Corvanta::Analytics

#pragma once
// The price-grid client: asks the outside price-grid service which price grid (a product-id variant
// of the catalogue) a new player gets, stores the grid and the service's action id once the game
// has acknowledged the action, and reports the player's activity and payments to the service.
//
// Secrets and personal data: the service's key comes from the deployment (the environment variable
// TILLBROOK_INCYMO_API_KEY, or the "incymoApiKey" member of the JSON file named by
// TILLBROOK_DEPLOYMENT_FILE), never from the source or the packaged configuration (a packaged key
// is ignored with a warning); without one, nothing is sent. The deployment may also give the address
// and the controller id (TILLBROOK_INCYMO_URL / "incymoUrl", TILLBROOK_INCYMO_CONTROLLER_ID /
// "incymoControllerId"). The key never reaches a log, and the
// request bodies are logged with the device data and the attribution masked.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "economy/purchases/Transaction.h"
#include "platform/engine/Routine.h"
#include "resources/BaseConfigAsset.h"
#include "services/AnalyticsEvent.h"

namespace Platform {
class HttpClient;
}
namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Corvanta::Core::Payments {

class IncymoConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(IncymoConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::string URL;  // the service's base address, ending in "/"; a value of the deployment
  std::string GridPath = "actions/best";
  std::string EventsPath = "events";
  std::string apiKey;  // from the deployment only, see above
  std::string gameName = "LINDENMOOR";
  std::string controllerId;

  template <class V>
  void Fields(V& v) {
    TB_F(URL);
    TB_F(GridPath);
    TB_F(EventsPath);
    TB_F(apiKey);
    TB_F(gameName);
    TB_F(controllerId);
  }
};

// The service's key from the deployment setting, or empty.
std::string ReadIncymoApiKeyFromDeployment();

// What the player record tells the service.
struct IncymoPlayerFacts {
  std::string userId;
  std::string country;  // empty: "Unknown"
  std::string deviceModel;
  std::string platform = "android";
  std::string osDescription;
  std::string graphicsDeviceName;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t refreshRate = 60;
  int64_t installTimeMs = 0;
  std::string conversionData;  // the attribution record as stored ("CONVERSION_DATA"), or empty
  int64_t nowMs = 0;
};

class IncymoProtocol {
 public:
  using Body = nlohmann::ordered_json;
  static Body GetPlayerData(const IncymoPlayerFacts& facts);
  static Body GridRequest(const IncymoConfig& config, const IncymoPlayerFacts& facts);
  static Body ActionReceivedRequest(const IncymoConfig& config, const IncymoPlayerFacts& facts, const std::string& actionId);
  static Body TrackActivityRequest(const IncymoConfig& config, const IncymoPlayerFacts& facts);
  static Body TrackPaymentRequest(const IncymoConfig& config, const IncymoPlayerFacts& facts, const Transaction& transaction);
  static Body TrackPurchaseRequest(const IncymoConfig& config, const IncymoPlayerFacts& facts, const std::string& actionId,
                                   const Transaction& transaction);
  // The version numbers in an OS description ("iOS 15.4.1" -> "15.4.1"), or empty.
  static std::string OsVersion(const std::string& description);
  // "utm_media_source=…&utm_campaign=…" from the attribution record's text values.
  static std::string UtmSource(const std::string& conversionData);
};

class IncymoSaveGridEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  IncymoSaveGridEvent(const std::string& grid, const std::string& action);
};

class PricesManager {
 public:
  static constexpr const char* ACTION_ID = "action_id";
  static constexpr const char* GRID_ID = "action_type_name";
  static constexpr const char* kTestGridRequest = "IncymoTestGridRequest";

  struct Services {
    std::function<std::shared_ptr<IncymoConfig>()> config;          // the configuration asset
    std::function<IncymoPlayerFacts()> player;                      // the player record's facts
    std::function<std::string(const std::string&)> readPreference;  // key-value preferences
    std::function<void(const std::string&, const std::string&)> writePreference;
    std::function<std::string(const std::string&)> remoteValue;  // remote configuration ("" when unset)
    std::function<bool(const std::string& grid)> isGrid;         // a product-id variant of the catalogue
    Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  };

  PricesManager();
  ~PricesManager();

  void SetServices(Services services) { services_ = std::move(services); }
  void Init();
  Platform::Routine Activate();
  Platform::Routine TrackActivity();
  Platform::Routine TrackPurchase(Transaction transaction);

  const IncymoConfig& config() const { return config_; }

 private:
  // POSTs the body and waits for the answer; `answer` gets the text on success only.
  Platform::Routine SendRequest(std::string address, std::string body, std::shared_ptr<std::string> answer,
                                std::shared_ptr<bool> ok);
  bool Usable() const;
  std::string Read(const std::string& key) const;

  Services services_;
  IncymoConfig config_;
  std::unique_ptr<Platform::HttpClient> http_;
};

}  // namespace Corvanta::Core::Payments

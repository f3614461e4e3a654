#pragma once
// The support desk's links and the country look-up.
//
// A support link leads to the help centre's new-request form and carries tags for the support
// staff: the game, version, platform, social network, whether and how much the player paid in the
// last 30 days, and the player's id. Every value is percent-encoded: a tag is never read as a
// further parameter or as part of the address.
//
// The country look-up asks an IP-echo service for the device's public address, then the geo-IP
// service (signed with the deployment's key) for its country; only a two-letter code is stored, as
// it names a flag picture.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"

namespace Platform::Web {
class IWebGet;
}
namespace Tillbrook::Game {
class BackendServer;
}

namespace Corvanta::Support {

struct ZendeskData {
  std::string version;
  std::string socialNet;
  std::string OS;
  std::string appName;
  std::string url;  // the help centre's base address; empty for the default
  std::optional<std::map<std::string, std::string>> additionalData;
};

class DeskHelper {
 public:
  static constexpr const char* SUPPORT_URL_KEY = "supportUrl";
  static constexpr const char* DELETE_DATA_KEY = "deleteUrl";
  static constexpr const char* kNewReportDir = "requests/new";

  // The deployment's addresses (SupportUrl with {0} for the help centre's language section).
  static void SetAddresses(std::string supportUrl, std::string ruSupportUrl, std::string deleteAccountUrl);
  static const std::string& SupportUrl();
  static const std::string& RuSupportUrl();
  static const std::string& DeleteAccountUrl();
  // The help centre's language section ("zendesk" in the player's language).
  static void SetLanguageSection(std::function<std::string()> section);

  static void SetUserId(std::string value);
  static void SetPaymentType(std::string value);
  static const std::string& UserId();
  static const std::string& PaymentType();

  // The new-request link; empty when neither the given nor the default address is a web address.
  static std::string GenerateNewReportUrl(const ZendeskData& data);
  // The query part, beginning with "?" (with the helper's user id and payer type, or those given).
  static std::string GenerateRequestParams(const ZendeskData& data);
  static std::string GenerateRequestParams(const ZendeskData& data, const std::string& userId, const std::string& paymentType);
  // The link to the form under `base` (its {0} the help centre's language section).
  static std::string NewReportUrlUnder(const std::string& base, const ZendeskData& data, const std::string& userId);
  static std::string PercentEncode(const std::string& value);
  static void Reset();
};

struct CompletedPurchase {
  double floatedUsdPrice = 0;
  int64_t timeMs = 0;  // Unix ms
};

// The payer type of a player by the purchases of the last 30 whole days.
std::string PaymentTypeOf(const std::vector<CompletedPurchase>& purchases, int64_t nowMs);

// Keeps the desk's user id and payer type up to date: the player's id at start and again whenever
// the server's registration or login gives one (a first start registers after the start), the
// payer type at start and after every purchase.
class ZenDeskUpdater final : public Corvanta::Core::Structure::BaseAppModule {
 public:
  struct Services {
    std::function<std::string()> userId;
    std::function<std::vector<CompletedPurchase>()> purchases;
    std::function<int64_t()> nowMs;
    // The server's facade (made when the server starter starts), whose registration gives the id.
    std::function<Tillbrook::Game::BackendServer*()> server;
    // The id as the desk may carry it (empty where the player has not agreed to share it).
    std::function<std::string(const std::string& id)> shared;
  };
  void Configure(Services services) { services_ = std::move(services); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "ZenDeskUpdater"; }
  Platform::Routine Init() override;

  std::string PaymentType() const;
  // After a purchase.
  void OnPaymentSuccess() { DeskHelper::SetPaymentType(PaymentType()); }
  // A user id from the server's registration or login.
  void OnUserId(const std::string& id) { DeskHelper::SetUserId(services_.shared ? services_.shared(id) : id); }
  void OnDestroy() override { auth_.Reset(); }

 private:
  Services services_;
  Platform::Subscription auth_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
};

// Only two letters name a country (a flag picture's name is made of it).
bool IsCountryCode(const std::string& code);

class CountryCodeManager {
 public:
  struct Services {
    std::shared_ptr<Platform::Web::IWebGet> web;
    std::string ipEchoUrl;
    std::string geoIpUrl;
    std::string signingKey;  // 32 lowercase hexadecimal digits, from the deployment
    std::function<void(const std::string& code)> setCountryCode;
  };
  explicit CountryCodeManager(Services services) : services_(std::move(services)) {}
  // Starts the look-up; it ends on its own.
  void UpdateCountryCode();
  bool busy() const { return busy_; }

  static std::string Sign(const std::string& key, const std::string& ip);

 private:
  void OnIp(const std::string& ip);

  Services services_;
  bool busy_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Corvanta::Support

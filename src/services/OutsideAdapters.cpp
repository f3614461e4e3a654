/*
 * Passes analytics events on to outside services once the player has agreed.
 * OutsideHAAdapter::TryStart is the gate: the sending methods ask it first, so a service starts at
 * the first use after consent, and an event that finds the gate shut is not stored here for later.
 * Plain events go out through DefaultMethod, while purchases have their own path, which takes the
 * price and similar keys out of the parameters before the rest is sent.
 * FirebaseAnalyticsAdapter::ToPlatform converts the parameters for all but the AppsFlyer adapter,
 * which sends text.
 */
#include "services/OutsideAdapters.h"

#include <exception>

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/EngineAnalytics.h"
#include "platform/services/SocialAppEvents.h"
#include "services/Consent.h"

namespace Corvanta::Analytics {
namespace {

using Platform::Services::ParamMap;
using Platform::Services::ParamValue;

// The social network's parameters: as typed as the service takes them (it keeps numbers).
ParamMap ToSocial(const HAEventParameters& parameters) { return FirebaseAnalyticsAdapter::ToPlatform(parameters); }

// Accepts both number types, since a whole price may arrive as an integer. Anything else, a
// numeric string included, gives 0.
float DecimalOf(const AnalyticsValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return static_cast<float>(*d);
  if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<float>(*i);
  return 0.0f;
}

}  // namespace

// May be called as often as needed: after the first success it only returns true, and until then
// it checks consent and readiness anew. The flag is set before StartService, so a call to TryStart
// from inside the start does not start the service twice.
bool OutsideHAAdapter::TryStart() {
  if (started_) return true;
  if (!consent_ || !consent_->HasAgreed() || !ReadyToStart()) return false;
  started_ = true;
  StartService();
  return true;
}

// ---- install attribution ----

void AppsFlyerConversionCallback::OnConversionDataSuccess(const std::string& json) {
  // Saved before the event fires, so a handler that reads the preference finds the new data.
  Tillbrook::Game::Preferences::SetString(kPreference, json);
  Tillbrook::Game::Preferences::Save();
  OnReceivedConversionData.Invoke(json);
}

AppsFlyerAnalyticsAdapter::AppsFlyerAnalyticsAdapter(std::shared_ptr<Platform::Attribution::IAttributionService> sdk,
                                                     Settings settings, std::shared_ptr<AppsFlyerConversionCallback> callback)
    : sdk_(std::move(sdk)), settings_(std::move(settings)), callback_(std::move(callback)) {
  // Guarantees an object for the raw pointer that StartService gives to the SDK; callback_ keeps
  // it alive as long as the adapter holds it.
  if (!callback_) callback_ = std::make_shared<AppsFlyerConversionCallback>();
}

void AppsFlyerAnalyticsAdapter::StartService() {
  if (!sdk_) return;
  sdk_->SetOneLinkCustomDomains({settings_.inviteLinkDomain});
  sdk_->InitSdk(settings_.DevKey, settings_.AppID, callback_.get());
  sdk_->StartSdk();
  // Delivers an id that SetUserId received before the start, when it could only be remembered.
  if (!userId_.empty()) sdk_->SetCustomerUserId(userId_);
}

void AppsFlyerAnalyticsAdapter::SetUserId(const std::string& id) {
  userId_ = id;
  // Uses started() and not TryStart, so setting an id does not start the service by itself.
  if (sdk_ && started()) sdk_->SetCustomerUserId(id);
}

std::string AppsFlyerAnalyticsAdapter::GetAppsflyerId() {
  // Only a non-empty answer is kept, so the SDK is asked again until it has an id. Before consent
  // the result is empty.
  if (appsflyerId_.empty() && sdk_ && TryStart()) appsflyerId_ = sdk_->GetAppsFlyerId();
  return appsflyerId_;
}

bool AppsFlyerAnalyticsAdapter::InitTracking() {
  // False means the request was not made, for want of an SDK or because the service may not start
  // yet. True says only that the player is being asked, not what the answer was.
  if (!sdk_ || !TryStart()) return false;
  sdk_->RequestTrackingAuthorization();
  return true;
}

std::map<std::string, std::string> AppsFlyerAnalyticsAdapter::GetParametersMap() {
  return {{"productId", "af_content_id"},
          {"count", "af_quantity"},
          {"contentType", "af_content_type"},
          {"price", "af_price"},
          {"levelAchieved", "af_level_achieved"},
          {"level", "af_level"},
          {"revenue", "af_revenue"},
          {"currency", "af_currency"},
          {"transactionId", "af_receipt_id"}};
}

void AppsFlyerAnalyticsAdapter::DefaultMethod(const std::string&, const std::string& name, const HAEventParameters& parameters) {
  if (!sdk_ || !TryStart()) return;
  // texts_ outlives the call, so without the clear an event would also carry the parameters of the
  // one before it.
  texts_.clear();
  for (const auto& [key, value] : parameters) texts_[key] = HAValueFilter::Stringify(value);
  sdk_->SendEvent(name, texts_);
}

// ---- social app events ----

void FacebookAnalyticsAdapter::StartService() {
  if (!sdk_) return;
  // Both branches end in OnInitializationComplete, at once or when the SDK calls back. The
  // callback holds `this`, so the adapter must still exist by then.
  if (sdk_->IsInitialized())
    OnInitializationComplete();
  else
    sdk_->Init([this] { OnInitializationComplete(); });
}

void FacebookAnalyticsAdapter::OnInitializationComplete() {
  Platform::Log::Info("FB:", "Facebook analytics ready!");
  // Automatic logging goes off before the app is activated, so the activation is reported by the
  // explicit call alone.
  sdk_->SetAutoLogAppEventsEnabled(false);
  sdk_->ActivateApp();
}

void FacebookAnalyticsAdapter::OnApplicationForeground() {
  // Two different flags are tested: this one is the adapter's own, the one below is the SDK's,
  // whose setup may still be under way.
  if (!sdk_ || !IsInitialized() || !TryStart()) return;
  if (sdk_->IsInitialized())
    sdk_->ActivateApp();
  else
    sdk_->Init([this] { OnInitializationComplete(); });
}

std::map<std::string, HAEventHandler::Call> FacebookAnalyticsAdapter::GetStandardMethods() {
  // The entry for "progress" is an empty call on purpose in its effect: it sends nothing to the
  // service.
  return {{"purchase", [this](const std::string& c, const std::string& n, const HAEventParameters& p) { LogPurchase(c, n, p); }},
          {"progress", [](const std::string&, const std::string&, const HAEventParameters&) {}}};
}

void FacebookAnalyticsAdapter::DefaultMethod(const std::string&, const std::string& name, const HAEventParameters& parameters) {
  if (!sdk_ || !TryStart()) return;
  sdk_->LogAppEvent(name, std::nullopt, ToSocial(parameters));
}

void FacebookAnalyticsAdapter::LogPurchase(const std::string&, const std::string&, const HAEventParameters& parameters) {
  LogPurchaseOf(parameters, "revenue", "currency");
}

// Takes the parameters by value because Extract removes keys. With revenue 4.99, currency "USD"
// and a productId, the service gets 4.99 and "USD" as arguments and only the productId as a
// parameter, so neither is sent twice.
void FacebookAnalyticsAdapter::LogPurchaseOf(HAEventParameters parameters, const std::string& priceKey,
                                             const std::string& currencyKey) {
  if (!sdk_ || !TryStart()) return;
  const float amount = DecimalOf(parameters.Extract(priceKey));
  const std::string currency = parameters.Extract<std::string>(currencyKey);
  sdk_->LogPurchase(amount, currency, ToSocial(parameters));
}

void LMFacebookAnalyticsAdapter::OnApplicationForeground() {
  if (!sdk_ || !IsInitialized() || !TryStart()) return;
  // Unlike the base class, this does not activate again when the SDK is ready; here activation
  // also has an event of its own in GetStandardMethods.
  if (!sdk_->IsInitialized()) sdk_->Init([this] { OnInitializationComplete(); });
}

void LMFacebookAnalyticsAdapter::LogPurchase(const std::string&, const std::string&, const HAEventParameters& parameters) {
  LogPurchaseOf(parameters, "fb_iap_price", "fb_currency");
}

std::map<std::string, HAEventHandler::Call> LMFacebookAnalyticsAdapter::GetStandardMethods() {
  return {{"fb_mobile_activate_app",
           [this](const std::string&, const std::string& name, const HAEventParameters&) {
             // Also waits for the SDK's own setup: TryStart can return true while Init has not yet
             // called back, and an event in that gap is not sent. The event's parameters are left
             // out.
             if (sdk_ && TryStart() && sdk_->IsInitialized()) sdk_->LogAppEvent(name, std::nullopt, {});
           }},
          {"fb_mobile_purchase", [this](const std::string& c, const std::string& n, const HAEventParameters& p) {
             if (sdk_ && TryStart() && sdk_->IsInitialized()) LogPurchase(c, n, p);
           }}};
}

std::map<std::string, std::string> LMFacebookAnalyticsAdapter::GetParametersMap() {
  // LogPurchase reads "fb_iap_price" and "fb_currency", the names given here to localPrice and
  // currency, so a change to either must be made in both places.
  return {{"productId", "fb_iap_product_id"},
          {"transactionTime", "fb_iap_purchase_time"},
          {"contentType", "fb_iap_productType"},
          {"productTitle", "fb_iap_product_title"},
          {"productDescription", "fb_iap_product_description"},
          {"currency", "fb_currency"},
          {"localPrice", "fb_iap_price"},
          {"transactionId", "fb_iap_purchase_token"},
          {"appName", "fb_iap_package_name"}};
}

// ---- the engine's own analytics ----

std::map<std::string, HAEventHandler::Call> NativeAnalyticsAdapter::GetStandardMethods() {
  // Purchases become a Transaction with typed fields instead of a custom event.
  return {{HAEventName::Purchase, [this](const std::string& category, const std::string& name, const HAEventParameters& p) {
             OnPurchaseDone(category, name, p);
           }}};
}

void NativeAnalyticsAdapter::DefaultMethod(const std::string&, const std::string& name, const HAEventParameters& parameters) {
  if (!sdk_ || !TryStart()) return;
  sdk_->CustomEvent(name, FirebaseAnalyticsAdapter::ToPlatform(parameters));
}

void NativeAnalyticsAdapter::OnPurchaseDone(const std::string&, const std::string&, const HAEventParameters& parameters) {
  if (!sdk_ || !TryStart()) return;
  // The map is the shared one: the purchase's own keys are taken out of a copy.
  HAEventParameters rest = parameters;
  // The price is settled first because it decides whether anything is sent: with neither a double
  // nor an integer, the purchase is logged and dropped, not reported as 0.
  const AnalyticsValue price = rest.Extract(kPrice);
  Platform::EngineAnalytics::Transaction t;
  if (const auto* d = std::get_if<double>(&price))
    t.price = static_cast<float>(*d);
  else if (const auto* i = std::get_if<int64_t>(&price))
    t.price = static_cast<float>(*i);
  else {
    Platform::Log::Warning("AN:", "Enginestat: a purchase without a price is not reported");
    return;
  }
  t.context = rest.Extract<std::string>(kContext);
  t.itemId = rest.Extract<std::string>(kProductId);
  t.transactionId = rest.Extract<std::string>(kTransactionId);
  // Must follow the extractions, so that the price, context and ids go out only in their own
  // fields.
  t.parameters = FirebaseAnalyticsAdapter::ToPlatform(rest);
  sdk_->Transaction(t);
}

// ---- the mobile platform's analytics ----

ParamMap FirebaseAnalyticsAdapter::ToPlatform(const HAEventParameters& parameters) {
  // Numbers keep their type and a bool becomes text: a level of 7 stays the integer 7, while true
  // becomes "True". Kinds not listed here go through Stringify.
  ParamMap out;
  for (const auto& [key, value] : parameters) {
    if (const auto* i = std::get_if<int64_t>(&value))
      out[key] = *i;
    else if (const auto* d = std::get_if<double>(&value))
      out[key] = *d;
    else if (const auto* b = std::get_if<bool>(&value))
      out[key] = std::string(*b ? "True" : "False");
    else if (const auto* s = std::get_if<std::string>(&value))
      out[key] = *s;
    else
      out[key] = HAValueFilter::Stringify(value);
  }
  return out;
}

bool FirebaseAnalyticsAdapter::ReadyToStart() const {
  // Asks only whether the availability check has answered, not what it said. A "no" also opens the
  // gate, and StartService then returns without setting anything up.
  return services_.sdk && services_.isAvailable && services_.isAvailable().has_value();
}

bool FirebaseAnalyticsAdapter::Available() const {
  if (!services_.isAvailable) return false;
  // No answer yet and a "no" both give false; only a definite "yes" gives true.
  const auto available = services_.isAvailable();
  return available && *available;
}

void FirebaseAnalyticsAdapter::StartService() {
  if (!Available()) return;
  // Reached through TryStart, the pointer is not null, because ReadyToStart has tested it.
  auto& sdk = *services_.sdk;
  sdk.SetAnalyticsCollectionEnabled(services_.productionAnalytics);
  sdk.SetUserProperty("sign_up_method", "Google");
  // The id is fetched at the start, which covers a player known before the service was running. An
  // empty id is not set.
  if (const std::string id = services_.userId ? services_.userId() : std::string(); !id.empty()) {
    sdk.SetUserId(id);
    sdk.SetCrashlyticsUserId(id);
  }
  sdk.SetSessionTimeoutMinutes(30);
}

void FirebaseAnalyticsAdapter::SetUserId(const std::string& id) {
  // If this call is the one that starts the service, StartService sets its own id first and the
  // one given here replaces it.
  if (TryStart() && Available()) services_.sdk->SetUserId(id);
}

std::map<std::string, std::string> FirebaseAnalyticsAdapter::GetEventsMap() {
  return {{"tutorialStart", "tutorial_begin"},
          {"tutorialCompletion", "tutorial_complete"},
          {"levelStart", "level_start"},
          {"levelEnd", "level_end"},
          {"earnCurrency", "earn_virtual_currency"},
          {"spendCurrency", "spend_virtual_currency"},
          {"levelUp", "level_up"},
          {"impressionSuccess", "ad_impression"}};
}

std::map<std::string, std::string> FirebaseAnalyticsAdapter::GetParametersMap() {
  // The result depends on when it is asked: the map is empty until the availability check has said
  // yes.
  if (!Available()) return {};
  return {{"levelName", "level_name"}, {"success", "success"}};
}

void FirebaseAnalyticsAdapter::DefaultMethod(const std::string&, const std::string& name, const HAEventParameters& parameters) {
  if (!services_.sdk || !TryStart()) return;
  services_.sdk->LogEvent(name, ToPlatform(parameters));
}

// Brings the user properties up to date before an event goes out. Without player data that is
// ready, the properties stay as they were.
void LmFirebaseAnalyticsManager::PreSendProcessing(const HalvernAnalyticsEvent&) {
  if (!services_.sdk || !TryStart() || !Available() || !player_) return;
  auto& sdk = *services_.sdk;
  // An exception from the player callbacks is logged and goes no further. Properties set before it
  // keep their new values.
  try {
    const PlayerProperties p = player_();
    if (!p.ready) return;
    const int64_t now = nowMs_ ? nowMs_() : 0;
    // The layers are fetched on the first call and again once they are older than kLayersCacheMs.
    // Without a clock `now` stays 0, so the first result is kept.
    if (!layers_ || now - layersTime_ > kLayersCacheMs) {
      layers_ = p.liveOpsTutorialLayers ? p.liveOpsTutorialLayers() : std::map<std::string, bool>{};
      layersTime_ = now;
    }
    for (const auto& [group, tutorial] : *layers_)
      sdk.SetUserProperty("liveOpsLayer_" + group, tutorial ? "tutorial" : "calendar");
    sdk.SetUserProperty("InstallTimeRounded", std::to_string(p.installTimeRounded / 60000));
    sdk.SetUserProperty("Coins", std::to_string(p.coins));
    sdk.SetUserProperty("CompletedLevels", std::to_string(p.completedLevels));
    // Missing wheel data is logged and skips just these two properties; those after it are still
    // set.
    if (p.wheelStars) {
      sdk.SetUserProperty("WoFStarsTarget", std::to_string(p.wheelStars->first));
      sdk.SetUserProperty("WoFStarsProgress", std::to_string(p.wheelStars->second));
    } else {
      Platform::Log::Error("Firebase:", "WOF data is null");
    }
    // Without an active pass all three properties get fixed values, so nothing from an earlier
    // pass lingers. The stage becomes -1, which keeps "no pass" apart from a pass at stage 0.
    sdk.SetUserProperty("HasBattlePassPremium", p.battlePassActive && p.battlePassPremium ? "True" : "False");
    sdk.SetUserProperty("BattlePassEndTimestamp", p.battlePassActive ? std::to_string(p.battlePassEnd) : "0");
    sdk.SetUserProperty("CompletedBattlePassStages", p.battlePassActive ? std::to_string(p.battlePassStage) : "-1");
  } catch (const std::exception& e) {
    Platform::Log::Error("Firebase:", e.what());
  }
}

}  // namespace Corvanta::Analytics

/*
 * Plays the mobile platform's app services locally, with answers taken from a PlatformScript.
 * Calls are recorded by name, and asynchronous ones answer through Later after their delay. Remote
 * values pass through three maps: FetchAsync fills fetched_, ActivateAsync copies that to
 * activated_, and GetValue reads activated_ before defaults_. The fetched and activated maps and
 * the fetch time are written to the data file after each change and read back by the constructor.
 * Defaults are held in memory only and have to be set again after each start.
 */
#include "platform/services/AppPlatform.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace Platform::AppServices {
namespace {
constexpr const char* kArea = "AppPlatform";

// Text values are taken as they are, without JSON quotes; other values become their JSON text, so
// 5 gives "5" and true gives "true". Anything but an object gives an empty map.
std::map<std::string, std::string> Texts(const nlohmann::json& j) {
  std::map<std::string, std::string> out;
  if (!j.is_object()) return out;
  for (const auto& [key, value] : j.items()) out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return out;
}
}  // namespace

const char* StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration, since the switch handles each enumerator.
  return "UnavailableOther";
}

const char* StatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
    case FetchStatus::Pending: return "Pending";
  }
  return "Failure";
}

const char* StatusName(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::NotRequested: return "NotRequested";
    case PermissionStatus::Allowed: return "Allowed";
    case PermissionStatus::Denied: return "Denied";
    case PermissionStatus::DeniedAndDontAskAgain: return "DeniedAndDontAskAgain";
  }
  return "NotRequested";
}

LocalAppPlatform::LocalAppPlatform(PlatformScript script, std::filesystem::path dataFile, std::function<int64_t()> now)
    : script_(std::move(script)), file_(std::move(dataFile)), now_(std::move(now)) {
  Load();
}

void LocalAppPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  Record("CheckAndFixDependenciesAsync");
  // The delay is read now but the status only when the answer is given, so a change made through
  // script() in between still counts.
  Later(script_.checkDelayMs, [this, done = std::move(done)] { done(script_.dependencies); });
}

void LocalAppPlatform::SetLogLevelDebug() { Record("SetLogLevelDebug"); }

void LocalAppPlatform::SetAnalyticsCollectionEnabled(bool enabled) {
  Record("SetAnalyticsCollectionEnabled");
  // Stays empty until the first call, which lets a reader tell "not set yet" from "switched off".
  collection_ = enabled;
}

void LocalAppPlatform::SetUserProperty(const std::string& name, const std::string& value) {
  Record("SetUserProperty " + name);
  userProperties_[name] = value;
}

void LocalAppPlatform::SetUserId(const std::string& id) {
  Record("SetUserId");
  userId_ = id;
}

void LocalAppPlatform::SetSessionTimeoutMinutes(int) { Record("SetSessionTimeout"); }

void LocalAppPlatform::LogEvent(const std::string& name, const Services::ParamMap& parameters) {
  Record("LogEvent " + name);
  events_.push_back({name, parameters});
}

void LocalAppPlatform::SetCrashlyticsUserId(const std::string&) { Record("SetCrashlyticsUserId"); }

void LocalAppPlatform::GetInstallationsToken(bool forceRefresh, std::function<void(const std::string&)> done) {
  Record("GetInstallationsToken");
  // The first call makes a token even when no refresh is asked for. Calls with false, false, true
  // give installation-1, installation-1, installation-2.
  if (forceRefresh || tokenCount_ == 0) ++tokenCount_;
  // The number is captured by value, so a refresh made before this answer runs does not change the
  // token it delivers.
  Later(0, [n = tokenCount_, done = std::move(done)] { done("installation-" + std::to_string(n)); });
}

void LocalAppPlatform::SetDefaults(std::map<std::string, std::string> defaults) {
  Record("SetDefaults");
  defaults_ = std::move(defaults);
}

void LocalAppPlatform::FetchAsync(int64_t cacheExpirationMs, std::function<void(bool, FetchStatus)> done) {
  Record("FetchAsync");
  Later(script_.fetchDelayMs, [this, cacheExpirationMs, done = std::move(done)] {
    // An empty fetchOutcome equals neither status, so without a scripted outcome the fetch goes on
    // to the cache and the values file, as it does for Success.
    if (script_.fetchOutcome == FetchStatus::Pending) return done(false, FetchStatus::Pending);
    if (script_.fetchOutcome == FetchStatus::Failure) return done(true, FetchStatus::Failure);
    // Without a clock the time is 0, which fails the cache test below, so each such fetch reads
    // the server's values.
    const int64_t now = now_ ? now_() : 0;
    // A fetch time ahead of the clock (the clock was set back) is no proof of a young cache.
    if (fetchedAtMs_ > 0 && now >= fetchedAtMs_ && now - fetchedAtMs_ < cacheExpirationMs)
      return done(true, FetchStatus::Success);
    ++serverReads_;
    // No file named: a server on which nothing is set. A file named but unreadable: no answer.
    nlohmann::json j = nlohmann::json::object();
    if (!script_.remoteValuesFile.empty()) {
      auto text = ReadFile(script_.remoteValuesFile);
      // Parsing without exceptions gives a discarded value on bad JSON, and an unreadable file
      // gives null. Neither is an object, so both end in the failure below.
      j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    // A failure leaves fetched_ and its time as they were, so earlier values survive and a failed
    // try does not make the cache look young.
    if (!j.is_object()) return done(true, FetchStatus::Failure);
    fetched_ = Texts(j);
    fetchedAtMs_ = now;
    Store();
    done(true, FetchStatus::Success);
  });
}

void LocalAppPlatform::ActivateAsync(std::function<void()> done) {
  Record("ActivateAsync");
  Later(0, [this, done = std::move(done)] {
    // Until this copy is made, newly fetched values stay invisible to GetValue. fetched_ is kept,
    // so activating again without a fetch changes nothing.
    activated_ = fetched_;
    Store();
    done();
  });
}

std::optional<std::string> LocalAppPlatform::GetValue(const std::string& key) const {
  // A key activated with an empty text still counts as set and hides its default.
  if (auto it = activated_.find(key); it != activated_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

std::vector<std::string> LocalAppPlatform::GetKeysByPrefix(const std::string& prefix) const {
  std::vector<std::string> keys;
  auto add = [&](const std::map<std::string, std::string>& m) {
    for (const auto& [key, value] : m)
      if (key.rfind(prefix, 0) == 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  };
  add(activated_);
  add(defaults_);
  std::sort(keys.begin(), keys.end());
  return keys;
}

void LocalAppPlatform::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
  Record("SubscribeTokenReceived");
  tokenHandlers_.push_back(std::move(handler));
  // Only the first subscription schedules the scripted token. Handlers added before it is
  // delivered receive it too; later ones get only tokens that come after.
  if (tokenHandlers_.size() == 1 && !script_.pushToken.empty())
    Later(script_.tokenDelayMs, [this] { ReceiveToken(script_.pushToken); });
}

bool LocalAppPlatform::AreNotificationsEnabled() {
  Record("AreNotificationsEnabled");
  if (script_.notificationsQueryFails) throw std::runtime_error("the notification manager could not be reached");
  return script_.notificationsEnabled;
}

void LocalAppPlatform::RequestNotificationPermission(std::function<void(PermissionStatus)> done) {
  Record("RequestNotificationPermission");
  Later(0, [this, done = std::move(done)] { done(script_.permissionAnswer); });
}

void LocalAppPlatform::ReceiveToken(const std::string& token) {
  // The loop runs over a copy, so a handler may subscribe another one during the call without
  // upsetting the iteration. The new handler does not get this token.
  const auto handlers = tokenHandlers_;
  for (const auto& h : handlers) h(token);
}

void LocalAppPlatform::Load() {
  if (file_.empty()) return;
  const auto text = ReadFile(file_);
  // A file that is absent or unreadable is passed over quietly, and the maps start empty.
  if (!text) return;
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    Log::Warning(kArea, "the kept remote values could not be read; the defaults serve");
    return;
  }
  fetched_ = Texts(j.value("fetched", nlohmann::json::object()));
  activated_ = Texts(j.value("activated", nlohmann::json::object()));
  fetchedAtMs_ = j.value("fetchedAtMs", int64_t{0});
}

void LocalAppPlatform::Store() const {
  if (file_.empty()) return;
  nlohmann::json j{{"fetched", fetched_}, {"activated", activated_}, {"fetchedAtMs", fetchedAtMs_}};
  // A failed write is only logged; the values in memory go on serving until the program ends.
  if (!WriteFileAtomic(file_, j.dump(1))) Log::Warning(kArea, "the remote values could not be kept");
}

}  // namespace Platform::AppServices

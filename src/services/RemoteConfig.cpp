/*
 * Checks whether the platform's services are there, then serves remote values on top of packaged
 * defaults. FirebaseManager must finish first, because RemoteConfigManager builds its adapter only
 * from an available platform. The manager then hands over the defaults, applies the JSON values it
 * can already read, and starts a fetch. A successful fetch is activated by the adapter, which
 * calls back into OnFetchFinished to apply the JSON values again and raise OnUpdate.
 */
#include "services/RemoteConfig.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/services/AppPlatform.h"

namespace Corvanta::Firebase {
namespace {
constexpr const char* kArea = "RemoteConfig";
}

Platform::Routine FirebaseManager::Init() {
  const int64_t start = services_.nowMs ? services_.nowMs() : 0;
  // Shared with the answer, which may come after this module has gone.
  auto answer = std::make_shared<std::optional<Platform::AppServices::DependencyStatus>>();
  // Without an sdk the answer is filled in at once, so the loop below ends without waiting a
  // frame.
  if (services_.sdk)
    services_.sdk->CheckAndFixDependenciesAsync([answer](Platform::AppServices::DependencyStatus s) { *answer = s; });
  else
    *answer = Platform::AppServices::DependencyStatus::UnavailableMissing;
  while (!answer->has_value()) co_await Platform::AnyFrame{};
  const auto status = *answer;
  isAvailable_ = *status == Platform::AppServices::DependencyStatus::Available;
  if (isAvailable_ && services_.console) services_.sdk->SetLogLevelDebug();
  Analytics::HACustomEvent event("firebaseInitialized");
  event.AddParams("isAvailable", Analytics::AnalyticsValue(isAvailable_));
  // Whole seconds, rounded down: 2500 ms are reported as 2. Without a clock both readings are 0.
  event.AddParams("time", static_cast<int64_t>(((services_.nowMs ? services_.nowMs() : 0) - start) / 1000));
  event.AddParams("status", Platform::AppServices::StatusName(*status));
  if (services_.send) services_.send(event);
  // Comes after isAvailable_ is settled, because Availability starts to return that value as soon
  // as this is set.
  SetIsInitialized(true);
}

// Turns hours into milliseconds: 12 hours become 43200000.
FirebaseRemoteConfigAdapter::FirebaseRemoteConfigAdapter(std::shared_ptr<Platform::AppServices::LocalAppPlatform> sdk,
                                                         float cacheExpirationHours)
    : sdk_(std::move(sdk)), cacheExpirationMs_(static_cast<int64_t>(cacheExpirationHours * 3600.0f * 1000.0f)) {}

void FirebaseRemoteConfigAdapter::Init() {
  // The token is neither kept nor shown.
  sdk_->GetInstallationsToken(true, [](const std::string&) { Platform::Log::Info(kArea, "installations token refreshed"); });
}

void FirebaseRemoteConfigAdapter::InitDefaultValues(const std::vector<RemoteConfigValue>& values) {
  std::map<std::string, std::string> defaults;
  for (const auto& v : values) defaults[v.Key] = v.DefaultValue;
  sdk_->SetDefaults(std::move(defaults));
}

std::vector<std::string> FirebaseRemoteConfigAdapter::GetKeysByPrefix(const std::string& prefix) {
  return sdk_->GetKeysByPrefix(prefix);
}

std::optional<std::string> FirebaseRemoteConfigAdapter::GetValue(const std::string& key) { return sdk_->GetValue(key); }

void FirebaseRemoteConfigAdapter::FetchDataAsync() {
  Platform::Log::Info(kArea, "RC: Fetching data...");
  // The fetch and the activation may answer after the adapter is gone, so both callbacks check
  // this before using any member.
  std::weak_ptr<int> alive = alive_;
  sdk_->FetchAsync(cacheExpirationMs_, [this, alive](bool completed, Platform::AppServices::FetchStatus last) {
    if (alive.expired()) return;
    // Both failure exits return before activation: the finished action is not called, OnUpdate
    // stays silent, and the values applied at start remain.
    if (!completed) {
      Platform::Log::Error(kArea, "RC: Retrieval hasn't finished.");
      return;
    }
    if (last != Platform::AppServices::FetchStatus::Success) {
      Platform::Log::Warning(
          kArea, std::string("RC: FetchComplete was unsuccessful\nLastFetchStatus: ") + Platform::AppServices::StatusName(last));
      return;
    }
    sdk_->ActivateAsync([this, alive] {
      if (alive.expired() || !onFetchFinished_) return;
      // Moved out before the call, so the action runs once per setting and may itself set a new
      // one without having it cleared afterwards.
      auto action = std::move(onFetchFinished_);
      onFetchFinished_ = nullptr;
      action();
    });
  });
}

Platform::Routine RemoteConfigManager::Init() {
  FirebaseManager* firebase = services_.firebase;
  // An adapter given through SetAdapter is kept and used even when the platform is not available.
  if (!firebase || !firebase->IsAvailable() || !firebase->sdk()) {
    if (!adapter_) Platform::Log::Error(kArea, "Firebase is not available. Remote config will not be used");
  } else if (!adapter_) {
    const auto list = services_.valuesList ? services_.valuesList() : std::nullopt;
    if (list) valuesList_ = *list;
    adapter_ = std::make_shared<FirebaseRemoteConfigAdapter>(firebase->sdk(), list ? list->CacheExpirationTimeInHours : 0.0f);
  }
  if (adapter_) {
    if (services_.valuesList)
      if (auto list = services_.valuesList()) valuesList_ = *list;
    adapter_->Init();
    // The defaults go in before ApplyJsonValues, which reads its values through the adapter.
    adapter_->InitDefaultValues(valuesList_.RemoteConfigValues);
    // What an earlier start fetched applies at once: an offline start plays with the same
    // configurations as the last one online, not with the bundle's.
    try {
      ApplyJsonValues();
    } catch (const std::exception& e) {
      Platform::Log::Error(kArea, e.what());
    }
    Fetch();
  }
  // The fetch is not awaited, so a slow or offline one does not hold up the start; fresh values
  // arrive through OnUpdate.
  SetIsInitialized(true);
  co_return;
}

void RemoteConfigManager::Fetch() {
  // Set before every fetch, because the adapter drops the action after one use.
  adapter_->SetFetchFinishedAction([this] { OnFetchFinished(); });
  adapter_->FetchDataAsync();
}

void RemoteConfigManager::OnFetchFinished() {
  try {
    ApplyJsonValues();
  } catch (const std::exception& e) {
    Platform::Log::Error(kArea, e.what());
  }
  // Raised even when a JSON value failed to apply, so listeners that read plain values by key
  // still follow the fetch.
  OnUpdate.Invoke();
}

void RemoteConfigManager::ApplyJsonValues() {
  for (const RemoteConfigValue& v : valuesList_.RemoteConfigValues) {
    if (!v.IsJsonConfig) continue;
    const std::string value = GetValue(v.Key);
    const std::string failure =
        services_.overwrite ? services_.overwrite(v.ConfigName, value) : "Type (" + v.ConfigName + ") is null";
    // Ends the pass at the first failure: if the second of three JSON entries fails, the first
    // stays applied and the third is not tried.
    if (!failure.empty()) throw std::runtime_error(failure);
  }
}

// Looks in the adapter first, then in the packaged list. An unknown key gives an empty string,
// which a caller cannot tell from an empty value.
std::string RemoteConfigManager::GetValue(const std::string& key) const {
  if (!adapter_) return {};
  if (auto v = adapter_->GetValue(key)) return *v;
  for (const auto& value : valuesList_.RemoteConfigValues)
    if (value.Key == key) return value.DefaultValue;
  return {};
}

std::vector<std::string> RemoteConfigManager::GetKeys(const std::string& prefix) const {
  return adapter_ ? adapter_->GetKeysByPrefix(prefix) : std::vector<std::string>{};
}

}  // namespace Corvanta::Firebase

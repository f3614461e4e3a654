#pragma once
// The mobile platform's start-up and its remote configuration. The platform manager checks at
// start whether the platform's services are there; the remote configuration manager then fetches
// the remote values once per start, lets the JSON ones overwrite configuration assets, and serves
// values by key or key prefix. Values fetched and activated at an earlier start serve (and overwrite
// their assets) from the start on, also when the fetch fails offline; before any fetch the packaged
// defaults do.
//
// Both wait for the player's consent: the platform manager depends on the consent module.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"

namespace Platform::AppServices {
class LocalAppPlatform;
}

namespace Corvanta::Firebase {

class FirebaseManager final : public Corvanta::Core::Structure::BaseAppModule {
 public:
  struct Services {
    std::shared_ptr<Platform::AppServices::LocalAppPlatform> sdk;  // none: the platform is not there
    std::function<void(const Analytics::HACustomEvent&)> send;
    std::function<int64_t()> nowMs;
    bool console = false;
  };
  void Configure(Services services) { services_ = std::move(services); }
  // The consent module: nothing is asked of the platform before the player agreed.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "FirebaseManager"; }
  Platform::Routine Init() override;

  bool IsAvailable() const { return isAvailable_; }
  // Nothing until the check has ended.
  std::optional<bool> Availability() const { return IsInitialized() ? std::optional<bool>(isAvailable_) : std::nullopt; }
  const std::shared_ptr<Platform::AppServices::LocalAppPlatform>& sdk() const { return services_.sdk; }

 private:
  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  bool isAvailable_ = false;
};

struct RemoteConfigValue {
  std::string Key;
  std::string DefaultValue;
  bool IsJsonConfig = true;
  std::string ConfigName;  // the configuration asset class the JSON overwrites
};

// The packaged list of remote values, in the order they are applied.
struct RemoteConfigValuesList {
  float CacheExpirationTimeInHours = 12;
  float DEV_CacheExpirationTimeInHours = 0;
  std::vector<RemoteConfigValue> RemoteConfigValues;
};

class IRemoteConfigAdapter {
 public:
  virtual ~IRemoteConfigAdapter() = default;
  virtual void Init() = 0;
  virtual void InitDefaultValues(const std::vector<RemoteConfigValue>& values) = 0;
  virtual std::vector<std::string> GetKeysByPrefix(const std::string& prefix) = 0;
  virtual std::optional<std::string> GetValue(const std::string& key) = 0;
  virtual void FetchDataAsync() = 0;
  virtual void SetFetchFinishedAction(std::function<void()> action) = 0;
};

class FirebaseRemoteConfigAdapter final : public IRemoteConfigAdapter {
 public:
  FirebaseRemoteConfigAdapter(std::shared_ptr<Platform::AppServices::LocalAppPlatform> sdk, float cacheExpirationHours);
  void Init() override;
  void InitDefaultValues(const std::vector<RemoteConfigValue>& values) override;
  std::vector<std::string> GetKeysByPrefix(const std::string& prefix) override;
  std::optional<std::string> GetValue(const std::string& key) override;
  void FetchDataAsync() override;
  void SetFetchFinishedAction(std::function<void()> action) override { onFetchFinished_ = std::move(action); }

 private:
  std::shared_ptr<Platform::AppServices::LocalAppPlatform> sdk_;
  std::function<void()> onFetchFinished_;
  int64_t cacheExpirationMs_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class RemoteConfigManager final : public Corvanta::Core::Structure::BaseAppModule {
 public:
  struct Services {
    FirebaseManager* firebase = nullptr;
    // The packaged list; nothing when no bundle brought one.
    std::function<std::optional<RemoteConfigValuesList>()> valuesList;
    // Overwrites the loaded configuration asset of that class from the JSON text; the failure's text
    // ("Type (X) is null", "Config of type X is null"), or empty when it was applied.
    std::function<std::string(const std::string& configName, const std::string& json)> overwrite;
  };
  void Configure(Services services) { services_ = std::move(services); }
  // The platform manager, the resource manager and the data manager, in that order.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "RemoteConfigManager"; }
  Platform::Routine Init() override;

  std::string GetValue(const std::string& key) const;
  std::vector<std::string> GetKeys(const std::string& prefix) const;
  // After each successful fetch, once its JSON values were applied (or failed).
  Platform::Event<> OnUpdate;
  // Tests: the adapter in place of the platform's.
  void SetAdapter(std::shared_ptr<IRemoteConfigAdapter> adapter) { adapter_ = std::move(adapter); }

  void OnFetchFinished();

 private:
  void Fetch();
  void ApplyJsonValues();

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::shared_ptr<IRemoteConfigAdapter> adapter_;
  RemoteConfigValuesList valuesList_;
};

}  // namespace Corvanta::Firebase

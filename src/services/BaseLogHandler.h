#pragma once
// The module base of the system-log reporters: each payload is wrapped with the application state and
// the user id into a system-log record, serialized to JSON on a worker task and kept in the handler's
// cache, from which a sending routine uploads it every `interval` seconds as a request of the
// handler's kind. Without a cache a record is sent once, at once.
//
// The cache is the handler's folder of cache files under the data folder (the files of the
// analytics cache), written at every record: a record leaves the device only once the server has
// taken its file, so a killed process loses nothing and the next start uploads what is left.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/BaseAppModule.h"
#include "server/ServerRequest.h"
#include "services/analytics/LogsCache.h"

namespace Tillbrook::Game {
class BackendServer;
class BackendServerStarter;
}  // namespace Tillbrook::Game

namespace Corvanta::Core::Logs {

// What accompanies every system-log record.
struct AppState {
  std::string stage;
  std::string dialog;
  std::string dialogTab;
  int32_t level = 0;
  int32_t levelLoop = 0;
  int32_t completedLevels = 0;
  int32_t playedLevels = 0;
  int32_t glade = 0;
  std::string sessionId;
  int32_t sessionIndex = 0;
  std::string connectionType = "offline";
  int32_t connectionQuality = 0;
  bool payer = false;
};

// The record as the system log and the events that carry it as JSON write it.
nlohmann::ordered_json ToJson(const AppState& state);

class BaseAppStateTracker : public Corvanta::Core::Structure::BaseAppModule {
 public:
  virtual AppState State() const = 0;
  virtual std::string userId() const = 0;
  std::string ClassName() const override { return "BaseAppStateTracker"; }
};

class BaseLogHandler : public Corvanta::Core::Structure::BaseAppModule {
 public:
  BaseLogHandler();
  ~BaseLogHandler() override;

  bool debug = false;
  float interval = 5.0f;  // seconds between uploads
  bool logging = true;    // cleared by a handler that will log nothing more

  // The cache name: empty means no cache. By default the scene value set with SetCacheFile.
  virtual std::string cacheFile() const { return cacheFile_; }
  // The system-log request kind of the records.
  virtual Tillbrook::Game::RequestType eventName() const = 0;

  void SetCacheFile(std::string name) { cacheFile_ = std::move(name); }
  // The folder the cache folder goes beneath; without one nothing is cached and every record is
  // sent at once.
  void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
  // The files' caps (number, size, age).
  void SetCacheLimits(Corvanta::Analytics::LogsCache::Limits limits) { limits_ = limits; }
  // The device the records come from, in every upload.
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }
  void SetServerStarter(Tillbrook::Game::BackendServerStarter* starter);
  // The facade to send through, in place of the starter's (a test's own connection).
  void SetServerSource(std::function<Tillbrook::Game::BackendServer*()> source) { serverSource_ = std::move(source); }
  void SetAppStateTracker(BaseAppStateTracker* tracker);

  void Prepare() override;
  Platform::Routine Init() override;

  // Reports one payload as a system-log record of this handler's kind.
  void Log(const nlohmann::ordered_json& data);
  // The same with a payload built on the worker task from data the builder owns (a copy made on the
  // main thread), so the frame pays only for that copy.
  using PayloadBuilder = std::function<nlohmann::ordered_json()>;
  void LogWith(PayloadBuilder payload);

  bool caching() const { return caching_; }
  int serializationTasks() const { return serializationTasks_; }
  // Records waiting in the cache, oldest first (JSON texts exactly as serialized).
  std::vector<std::string> CachedRecords() const;
  // Cache files waiting for the server.
  size_t CachedPackageCount() const { return cache_ ? cache_->Size() : 0; }
  Corvanta::Analytics::LogsCache* cache() { return cache_.get(); }
  bool IsSending() const { return sending_; }
  // The server took a package; raised before its file is deleted.
  Platform::Event<const Corvanta::Analytics::LogsCache::Package&> PackageAccepted;

  std::string ClassName() const override { return "BaseLogHandler"; }

 protected:
  void OnDestroy() override;

 private:
  // Workers finish in any order; records are kept in the order they were logged.
  void Store(uint64_t sequence, std::optional<std::string> text);
  void Deliver(const std::string& text);
  void SendDirect(const std::string& text);
  Platform::Routine SendingRoutine();
  Tillbrook::Game::BackendServer* Server() const;

  std::function<Tillbrook::Game::BackendServer*()> serverSource_;
  std::string cacheFile_;
  bool caching_ = false;
  int serializationTasks_ = 0;
  std::filesystem::path dataFolder_;
  Corvanta::Analytics::LogsCache::Limits limits_;
  std::string deviceId_;
  std::unique_ptr<Corvanta::Analytics::LogsCache> cache_;
  bool sending_ = false;
  Platform::Handle<Tillbrook::Game::BackendServerStarter> serverStarter_;
  Platform::Handle<BaseAppStateTracker> appStateTracker_;
  std::shared_ptr<bool> alive_;
  uint64_t nextSequence_ = 0;
  uint64_t nextToStore_ = 0;
  std::map<uint64_t, std::optional<std::string>> finished_;
};

// The text a debug line shows for a record: backslashes removed, and the quotes that serializing a
// nested text added around bracketed and braced parts removed.
std::string DebugTextOfRecord(const std::string& json);

}  // namespace Corvanta::Core::Logs

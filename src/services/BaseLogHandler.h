#pragma once
// The module base of the system-log reporters: each payload is wrapped with the application state and
// the user id into a system-log record, serialized to JSON on a worker task and kept in the handler's
// cache, from which a sending routine uploads it every `interval` seconds as a request of the
// handler's kind. Without a cache a record is sent once, at once.
//
// The cache here is held in memory, in packages of at most 100 records; records are lost when the
// process ends before the server has taken them.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/BaseAppModule.h"
#include "server/ServerRequest.h"

namespace Tillbrook::Game {
class BackendServerStarter;
}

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
  static constexpr size_t kRecordsPerPackage = 100;
  static constexpr size_t kMaxCachedRecords = 5000;  // oldest dropped beyond this, with a warning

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
  void SetServerStarter(Tillbrook::Game::BackendServerStarter* starter);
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
  size_t CachedPackageCount() const { return packages_.size(); }
  bool IsSending() const { return sending_; }

  std::string ClassName() const override { return "BaseLogHandler"; }

 protected:
  void OnDestroy() override;

 private:
  struct Package {
    std::vector<std::string> lines;
    int64_t timestamp = 0;
  };
  void AddToCache(const std::string& line);
  // Workers finish in any order; records are kept in the order they were logged.
  void Store(uint64_t sequence, std::optional<std::string> text);
  void Deliver(const std::string& text);
  void SendDirect(const std::string& text);
  Platform::Routine SendingRoutine();

  std::string cacheFile_;
  bool caching_ = false;
  int serializationTasks_ = 0;
  std::deque<Package> packages_;
  bool currentOpen_ = false;  // the last package still takes records
  size_t cachedRecords_ = 0;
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

#pragma once
// The game server as an analytics destination. Each event becomes a server record, serialized to
// JSON once, on a worker task, and appended as one line to the cache files; a sending routine
// uploads the files one at a time as analytics requests while the server is reachable, and deletes
// each file only after the server has taken it. A package may so reach the server twice (an
// upload whose answer was lost), always under the same id, which the server uses to keep it once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Event.h"
#include "services/analytics/BaseHAAdapter.h"
#include "services/analytics/LogsCache.h"

namespace Tillbrook::Game {
class BackendServer;
}

namespace Corvanta::Analytics {

struct LifespanFigures {
  int64_t duration = 0;
  int64_t activeTime = 0;
};

// The server's record of one event.
struct AnalyticsEventData {
  int64_t clientTime = 0;
  std::string clientVersion;
  int32_t versionCode = 0;
  std::string appsflyerId;
  std::optional<std::string> socialId;
  LifespanFigures lifespanStatus;
  std::string sessionId;
  int64_t sessionStartTime = 0;
  int32_t sessionIndex = 0;
  std::string connectionType = "offline";
  HAEventParameters gameStatus;
  int32_t completedLevels = 0;  // currentLevel {"CompletedLevels"}
  std::optional<std::string> levelSessionId;
  std::string platform;
  std::string eventType;
  std::string eventName;
  HAEventParameters eventData;
  int32_t utcOffset = 0;
  std::optional<std::map<std::string, int32_t>> abTestGroups;

  nlohmann::ordered_json ToJson() const;
  // One JSON object; texts are escaped, never patched, so any text arrives as it was sent.
  std::string Serialize() const;
};

class HalvernBackendAnalyticsAdapter : public BaseHAAdapter {
 public:
  float sendInterval = 5.0f;               // seconds between uploads
  float sendCacheOnStartTimeLimit = 2.0f;  // seconds of uploads at start-up
  bool sendImmediate = false;

  struct Services {
    std::function<Tillbrook::Game::BackendServer*()> server;
    std::filesystem::path dataFolder;  // the cache folder goes beneath it; empty: no cache
    std::string appVersion;
    std::string deviceId;
    bool android = false;
    LogsCache::Limits limits;
    // The attribution service's id of the device; empty until the service has started.
    std::function<std::string()> attributionId;
  };
  void SetServices(Services services) { services_ = std::move(services); }

  HalvernBackendAnalyticsAdapter();
  ~HalvernBackendAnalyticsAdapter() override;

  Platform::Routine Init(HalvernAnalyticsAdapterConfig config, const HACategoryFilter* categoryFilter) override;
  // The cache folder's name under the data folder.
  virtual std::string saveFile() const = 0;

  void OnConnectionStatus(bool isOnline);
  // The start-up flush: packages one after another until one fails, none is left, or the time
  // limit has passed with files left.
  Platform::Routine SendCache();
  Platform::Routine SendPackage(const LogsCache::Package& package, bool* succeeded);

  // 1.2.3 gives 1002003; a part that is not a number counts 0.
  static int32_t GetVersionCode(const std::string& version);

  LogsCache* cache() { return cache_.get(); }
  bool tooMuchCache() const { return tooMuchCache_; }
  bool IsSending() const { return sending_.IsRunning(); }
  // Records being serialized.
  size_t pendingRecords() const { return nextSequence_ - nextToStore_; }
  // The server took a package; raised before its file is deleted.
  Platform::Event<const LogsCache::Package&> PackageAccepted;

 protected:
  ObjectSupport objectSupport() const override { return ObjectSupport::yes; }
  bool allowNullValues() const override { return true; }
  bool allowEmptyStringValues() const override { return true; }
  void DefaultMethod(const std::string& eventCategory, const std::string& eventName,
                     const HAEventParameters& parameters) override;
  // The game's fields of a record.
  virtual void FillEventData(AnalyticsEventData& data) = 0;

 private:
  Tillbrook::Game::BackendServer* Server() const { return services_.server ? services_.server() : nullptr; }
  void Store(uint64_t sequence, std::optional<std::string> text);
  Platform::Routine SendingRoutine();
  Platform::Routine FlushRoutine();

  Services services_;
  std::string attributionId_;  // asked of the service until it has one, then kept
  std::unique_ptr<LogsCache> cache_;
  bool tooMuchCache_ = false;
  int32_t appVersionCode_ = 0;
  float delay_ = 0;
  Platform::Subscription connection_;
  std::shared_ptr<bool> alive_;
  uint64_t nextSequence_ = 0;
  uint64_t nextToStore_ = 0;
  std::map<uint64_t, std::optional<std::string>> finished_;
  Platform::RoutineHandle sending_;
  std::unique_ptr<Platform::RoutineHost> host_;  // last: its routines stop before the rest goes
};

// What the game's records carry besides the event, read on the main thread at every event.
struct GameFields {
  std::string sessionId;
  int64_t sessionStartTime = 0;
  int32_t sessionIndex = 0;
  LifespanFigures lifespan;
  HAEventParameters gameStatus;
  int32_t completedLevels = 0;
  std::optional<std::string> socialId;
  // The round being played, while one is.
  std::optional<std::string> levelSessionId;
  std::optional<int32_t> gameType;
  // The boosters' counts and unlimited periods, after the rest of the game status.
  HAEventParameters boosterStatus;
  std::optional<std::map<std::string, int32_t>> abTests;  // the summary's, when it is there
};

class LMAnalyticsAdapter : public HalvernBackendAnalyticsAdapter {
 public:
  std::string Id() const override { return "lm"; }
  std::string saveFile() const override { return "analytics"; }
  void SetGameFields(std::function<GameFields()> fields) { fields_ = std::move(fields); }

  // The summary's test groups; the map handed out before while the summary's has as many entries.
  std::optional<std::map<std::string, int32_t>> GetAbTestGroups(const std::optional<std::map<std::string, int32_t>>& summary);

 protected:
  void FillEventData(AnalyticsEventData& data) override;

 private:
  std::function<GameFields()> fields_;
  std::optional<std::map<std::string, int32_t>> abTestGroups_;
};

}  // namespace Corvanta::Analytics

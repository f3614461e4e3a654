/*
 * Turns analytics events into JSON lines in a file cache and uploads the cached packages to the
 * game server. DefaultMethod fills a record and hands it to a worker task; the result goes to
 * Store, which restores the order of the events and adds the lines to the cache, and FlushRoutine
 * writes them out. At start-up SendCache uploads what is already cached, then SendingRoutine takes
 * over while the server is online. Both go through SendPackage, which deletes a package only after
 * a successful request. Init comes before the rest, since it makes the cache and the host that
 * runs the routines.
 */
#include "services/analytics/BackendAnalyticsAdapter.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "server/BackendServer.h"
#include "server/ServerRequest.h"

namespace Corvanta::Analytics {
namespace {
constexpr const char* kBackendAnalyticsAdapterArea = "AN:";
using BackendAnalyticsAdapterJson = nlohmann::ordered_json;
}  // namespace

// The keys are written in the order of these assignments, because the JSON type is the ordered
// one. Absent optional values are written as null, so their keys are still there.
BackendAnalyticsAdapterJson AnalyticsEventData::ToJson() const {
  BackendAnalyticsAdapterJson j;
  j["clientVersion"] = clientVersion;
  j["versionCode"] = versionCode;
  j["appsflyerId"] = appsflyerId;
  j["socialId"] = socialId ? BackendAnalyticsAdapterJson(*socialId) : BackendAnalyticsAdapterJson(nullptr);
  j["lifespanStatus"] =
      BackendAnalyticsAdapterJson{{"duration", lifespanStatus.duration}, {"activeTime", lifespanStatus.activeTime}};
  j["sessionId"] = sessionId;
  j["sessionStartTime"] = sessionStartTime;
  j["sessionIndex"] = sessionIndex;
  j["connectionType"] = connectionType;
  j["gameStatus"] = gameStatus.ToJson();
  j["currentLevel"] = BackendAnalyticsAdapterJson{{"CompletedLevels", completedLevels}};
  j["levelSessionId"] = levelSessionId ? BackendAnalyticsAdapterJson(*levelSessionId) : BackendAnalyticsAdapterJson(nullptr);
  j["platform"] = platform;
  j["eventType"] = eventType;
  j["eventName"] = eventName;
  j["eventData"] = eventData.ToJson();
  j["utcOffset"] = utcOffset;
  if (abTestGroups) {
    // A present but empty map gives {}, which stays distinct from the null of an absent one.
    BackendAnalyticsAdapterJson groups = BackendAnalyticsAdapterJson::object();
    for (const auto& [k, v] : *abTestGroups) groups[k] = v;
    j["abTestGroups"] = std::move(groups);
  } else {
    j["abTestGroups"] = nullptr;
  }
  j["clientTime"] = clientTime;
  return j;
}

std::string AnalyticsEventData::Serialize() const {
  // A text that is not valid UTF-8 (a cut name) keeps its record: the bad bytes are replaced.
  return ToJson().dump(-1, ' ', false, BackendAnalyticsAdapterJson::error_handler_t::replace);
}

HalvernBackendAnalyticsAdapter::HalvernBackendAnalyticsAdapter() : alive_(std::make_shared<bool>(true)) {}

// The flag is cleared first, so a worker result that arrives later leaves the adapter alone. The
// routines are then stopped while the members they use still exist.
HalvernBackendAnalyticsAdapter::~HalvernBackendAnalyticsAdapter() {
  *alive_ = false;
  host_.reset();
}

// Reads the parts between the dots and joins them in base 1000: "2.10" gives 2010 and "1.x.3"
// gives 1000003. An empty text gives 0, and a trailing dot adds a part of 0, so "1.2." gives
// 1002000.
int32_t HalvernBackendAnalyticsAdapter::GetVersionCode(const std::string& version) {
  std::vector<int64_t> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = version.find('.', start);
    const std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int64_t p = 0;
    const auto r = std::from_chars(part.data(), part.data() + part.size(), p);
    // The end pointer must reach the end of the part, so "3b" counts as 0 and not as 3.
    parts.push_back(r.ec == std::errc() && r.ptr == part.data() + part.size() ? p : 0);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  int64_t code = 0;
  for (int64_t p : parts) code = code * 1000 + p;
  return code > INT32_MAX ? INT32_MAX : static_cast<int32_t>(code);
}

Platform::Routine HalvernBackendAnalyticsAdapter::Init(HalvernAnalyticsAdapterConfig config,
                                                       const HACategoryFilter* categoryFilter) {
  host_ = std::make_unique<Platform::RoutineHost>();
  if (!services_.dataFolder.empty()) {
    cache_ = std::make_unique<LogsCache>(services_.dataFolder / saveFile(), services_.limits);
    // The frame writes the cache once, whatever number of events it brought.
    cache_->SetDeferredWrites(true);
    host_->Start(FlushRoutine(), ObjectName() + ".FlushRoutine");
  } else
    Platform::Log::Warning(kBackendAnalyticsAdapterArea, ObjectName() + ": no data folder; events for the server are not kept");
  appVersionCode_ = GetVersionCode(services_.appVersion);
  // The start-up flush is awaited before the connection event is subscribed, so that event cannot
  // start SendingRoutine alongside it and upload the same package twice.
  co_await SendCache();
  if (auto* server = Server()) {
    // Applies the present state at once, so sending begins without waiting for a change of
    // connection.
    OnConnectionStatus(server->IsOnline());
    connection_ = server->ConnectionStatus.Subscribe([this](bool online) { OnConnectionStatus(online); });
  }
  co_await BaseHAAdapter::Init(std::move(config), categoryFilter);
}

void HalvernBackendAnalyticsAdapter::OnConnectionStatus(bool isOnline) {
  // Before Init there is no host to run the routine, so the call does nothing.
  if (!host_) return;
  if (isOnline && !sending_.IsRunning()) {
    // Drops what was left of an earlier wait, so a new connection uploads at once. A repeated
    // online signal does not get here while the routine runs.
    delay_ = 0;
    sending_ = host_->Start(SendingRoutine(), ObjectName() + ".SendingRoutine");
  } else if (!isOnline && sending_.IsRunning()) {
    // The package in flight stays in the cache and goes again later, under its id.
    sending_.Stop();
  }
}

Platform::Routine HalvernBackendAnalyticsAdapter::SendCache() {
  if (!cache_ || !Server()) co_return;
  const int64_t start = Tillbrook::Game::TimeManager::Now();
  const int64_t limit = static_cast<int64_t>(sendCacheOnStartTimeLimit * 1000);
  for (;;) {
    LogsCache::Package package;
    if (!cache_->GetNextPackage(package)) break;
    // Stays false when SendPackage finds no server and returns without touching it, which ends the
    // loop.
    bool ok = false;
    co_await SendPackage(package, &ok);
    // The limit is looked at after an upload, so it never cuts one short. With 2000 ms and uploads
    // of 900 ms, the third ends at 2700 ms; if files are left then, the loop stops and
    // SendingRoutine starts with the shorter interval.
    tooMuchCache_ = cache_->Size() > 0 && Tillbrook::Game::TimeManager::Now() - start > limit;
    if (!ok || tooMuchCache_) break;
  }
}

// The package is held by reference across the wait, so the caller must keep it alive until the
// routine ends; both callers here keep it in their own frame and await. Without a server,
// succeeded is left as it was.
Platform::Routine HalvernBackendAnalyticsAdapter::SendPackage(const LogsCache::Package& package, bool* succeeded) {
  Tillbrook::Game::BackendServer* server = Server();
  if (!server) co_return;
  auto request = std::make_shared<Tillbrook::Game::LogBackendRequest>(
      Tillbrook::Game::RequestType::analytics,
      Tillbrook::Game::LogPackage{package.name, package.data, package.compressed, package.timestamp});
  request->SetDeviceId(services_.deviceId);
  co_await server->SendRoutine(request);
  // The outcome is read before the request is destroyed.
  const bool ok = request->Success();
  request->Destroy();
  if (ok) {
    PackageAccepted.Invoke(package);
    if (cache_) cache_->DeletePackage(package.name);
  }
  if (succeeded) *succeeded = ok;
}

Platform::Routine HalvernBackendAnalyticsAdapter::FlushRoutine() {
  // Lines are stored as their records come back from the workers, at the start of a frame; that
  // frame writes them. A frame that stored none writes nothing and keeps no frame coming.
  auto unwritten = [this] { return cache_ && cache_->HasUnwritten(); };
  for (;;) {
    co_await Platform::Until{unwritten};
    cache_->Flush();
  }
}

// One pass uploads at most one package and then waits. A failed package stays in the cache and is
// tried again after the same wait as a successful one.
Platform::Routine HalvernBackendAnalyticsAdapter::SendingRoutine() {
  for (;;) {
    if (sendImmediate || delay_ <= 0) {
      LogsCache::Package package;
      if (cache_ && cache_->GetNextPackage(package)) {
        co_await SendPackage(package, nullptr);
        if (cache_->Size() > 0) {
          // A backlog from start-up shortens the pause to a fifth, so the default 5 seconds become
          // 1, until an upload empties the cache.
          delay_ = tooMuchCache_ ? sendInterval / 5 : sendInterval;
        } else {
          tooMuchCache_ = false;
          delay_ = sendInterval;
        }
      } else {
        delay_ = tooMuchCache_ ? sendInterval / 5 : sendInterval;
      }
    }
    // Between uploads the routine sleeps out the interval in real time, so that a game at rest
    // is not stepped frame by frame to count it down.
    if (sendImmediate) {
      co_await Platform::NextFrame{};
      continue;
    }
    // The flag and the delay are read again only after this sleep, so sendImmediate switched on
    // meanwhile takes effect when the sleep ends.
    const float wait = delay_ > 0 ? delay_ : 0;
    co_await Platform::RealSeconds{wait};
    delay_ = 0;
  }
}

// The time, the parameters and the game's fields are gathered before the task starts, so the
// record shows the moment of the event and not that of its serialization.
void HalvernBackendAnalyticsAdapter::DefaultMethod(const std::string& eventCategory, const std::string& eventName,
                                                   const HAEventParameters& parameters) {
  AnalyticsEventData data;
  data.clientTime = Tillbrook::Game::TimeManager::Now();
  data.clientVersion = services_.appVersion;
  data.platform = services_.android ? "android" : "ios";
  data.eventType = eventCategory;
  data.eventName = eventName;
  data.eventData = parameters;
  data.versionCode = appVersionCode_;
  // Asks again at later events for as long as the answer is empty; the first id that is not empty
  // is kept.
  if (attributionId_.empty() && services_.attributionId) attributionId_ = services_.attributionId();
  data.appsflyerId = attributionId_;
  if (auto* server = Server()) data.connectionType = server->GetConnectionType();
  // Runs after the common fields are set, so an override sees them and can replace them.
  FillEventData(data);
  // A number handed out here must come back through Store, or the lines after it would wait for
  // it.
  const uint64_t sequence = nextSequence_++;
  std::weak_ptr<bool> alive = alive_;
  // The record is the task's own copy; the frame pays for the copy, not for the JSON.
  Platform::Engine::Current().Tasks().Run<std::string>(
      [data = std::move(data)]() { return data.Serialize(); },
      [this, alive, sequence](Platform::Task<std::string>& task) {
        auto flag = alive.lock();
        // Checked before any use of the adapter, which may be gone by the time the result arrives.
        if (!flag || !*flag) return;
        if (!task.HasResult()) {
          Platform::Log::Error(kBackendAnalyticsAdapterArea,
                               ObjectName() + ": an event could not be serialized: " + task.Error());
          // An empty slot stands in for the failed record, so the following events can still be
          // stored.
          Store(sequence, std::nullopt);
          return;
        }
        Store(sequence, task.Result());
      });
}

// Results wait in a map sorted by number until the next expected one is there. If 2 arrives first,
// it waits; 0 is stored at once; 1 then releases both 1 and 2, and the next expected number is 3.
// A missing or empty text uses up its number without adding a line.
void HalvernBackendAnalyticsAdapter::Store(uint64_t sequence, std::optional<std::string> text) {
  // Workers finish in any order; the lines keep the order of the events.
  finished_[sequence] = std::move(text);
  for (auto it = finished_.begin(); it != finished_.end() && it->first == nextToStore_; it = finished_.erase(it)) {
    ++nextToStore_;
    if (it->second && !it->second->empty() && cache_) cache_->AddEvent(*it->second);
  }
}

// Without a summary the last kept groups are answered, or nothing if none came yet. With two
// groups kept, a summary of three replaces them.
std::optional<std::map<std::string, int32_t>> LMAnalyticsAdapter::GetAbTestGroups(
    const std::optional<std::map<std::string, int32_t>>& summary) {
  if (!summary) return abTestGroups_;
  if (abTestGroups_ && abTestGroups_->size() == summary->size()) return abTestGroups_;
  abTestGroups_ = summary;
  return abTestGroups_;
}

void LMAnalyticsAdapter::FillEventData(AnalyticsEventData& data) {
  if (!fields_) return;
  GameFields f = fields_();
  data.sessionId = f.sessionId;
  data.sessionStartTime = f.sessionStartTime;
  data.sessionIndex = f.sessionIndex;
  data.lifespanStatus = f.lifespan;
  // The game status must be moved in before the additions below, since this assignment replaces
  // the whole map.
  data.gameStatus = std::move(f.gameStatus);
  data.socialId = f.socialId;
  // The game type is recorded only together with a round's id.
  if (f.levelSessionId) {
    data.levelSessionId = f.levelSessionId;
    if (f.gameType) data.gameStatus.Set("gameType", static_cast<int64_t>(*f.gameType));
  }
  // A booster key that the status already holds replaces its value and keeps its position.
  for (const auto& [key, value] : f.boosterStatus) data.gameStatus.Set(key, value);
  data.completedLevels = f.completedLevels;
  data.abTestGroups = GetAbTestGroups(f.abTests);
}

}  // namespace Corvanta::Analytics

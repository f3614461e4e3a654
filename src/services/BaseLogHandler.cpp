/*
 * Wraps each log payload in an envelope of user, time, device and game state, serializes it on a
 * worker and restores the order of the calls before passing it on. Records then go either to a
 * file cache, which SendingRoutine uploads package by package, or straight to the server when
 * there is no cache. Prepare has to run before Init, because it decides whether there is a cache
 * and Init starts the routine only if there is one.
 */
#include "services/BaseLogHandler.h"

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "server/BackendServerStarter.h"
#include "services/DeviceInfo.h"

namespace Corvanta::Core::Logs {
namespace {

constexpr const char* kBaseLogHandlerArea = "SystemLog:";

}  // namespace

nlohmann::ordered_json ToJson(const AppState& s) {
  nlohmann::ordered_json j;
  j["stage"] = s.stage;
  j["dialog"] = s.dialog;
  j["dialogTab"] = s.dialogTab;
  j["level"] = s.level;
  j["levelLoop"] = s.levelLoop;
  j["completedLevels"] = s.completedLevels;
  j["playedLevels"] = s.playedLevels;
  j["glade"] = s.glade;
  j["sessionId"] = s.sessionId;
  j["sessionIndex"] = s.sessionIndex;
  j["connectionType"] = s.connectionType;
  j["connectionQuality"] = s.connectionQuality;
  j["payer"] = s.payer;
  return j;
}

// Opens JSON that was embedded as a string, working on characters without parsing:
// {"data":"{\"a\":1}"} becomes {"data":{"a":1}}.
std::string DebugTextOfRecord(const std::string& json) {
  if (json.empty()) return json;
  std::string s;
  s.reserve(json.size());
  // Backslashes go first: one standing between a closing bracket and its quote would keep
  // removeQuoteAfter from finding that quote.
  for (char c : json)
    if (c != '\\') s += c;
  auto removeQuoteBefore = [](std::string& t, char bracket) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '"' && i + 1 < t.size() && t[i + 1] == bracket) continue;
      out += t[i];
    }
    t = std::move(out);
  };
  auto removeQuoteAfter = [](std::string& t, char bracket) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '"' && i > 0 && t[i - 1] == bracket) continue;
      out += t[i];
    }
    t = std::move(out);
  };
  removeQuoteBefore(s, '[');
  removeQuoteAfter(s, ']');
  removeQuoteBefore(s, '{');
  removeQuoteAfter(s, '}');
  return s;
}

// Completion callbacks hold this flag weakly. It turns false in OnDestroy and expires with the
// handler, so a late callback can tell either case before it touches a member.
BaseLogHandler::BaseLogHandler() : alive_(std::make_shared<bool>(true)) {}
BaseLogHandler::~BaseLogHandler() = default;

void BaseLogHandler::SetServerStarter(Tillbrook::Game::BackendServerStarter* starter) {
  serverStarter_ = Platform::SceneObject::HandleOf(starter);
}

// A configured serverSource_ wins over the starter, even when it returns null, so callers test the
// result each time.
Tillbrook::Game::BackendServer* BaseLogHandler::Server() const {
  if (serverSource_) return serverSource_();
  auto* starter = serverStarter_.get();
  return starter ? starter->backendServer() : nullptr;
}

void BaseLogHandler::SetAppStateTracker(BaseAppStateTracker* tracker) {
  appStateTracker_ = Platform::SceneObject::HandleOf(tracker);
}

void BaseLogHandler::Prepare() {
  const std::string folder = cacheFile();
  // Dropped first, so that a handler prepared again without a folder does not go on writing to its
  // former cache.
  cache_.reset();
  if (!folder.empty() && dataFolder_.empty())
    Platform::Log::Warning(kBaseLogHandlerArea, ClassName() + ": no data folder; its records are sent at once and not kept");
  // An empty folder name means records are sent directly without a warning; only a named folder
  // with no place to put it is reported above.
  caching_ = !folder.empty() && !dataFolder_.empty();
  // Lists the files earlier runs left, so that they go first.
  if (caching_) cache_ = std::make_unique<Corvanta::Analytics::LogsCache>(dataFolder_ / folder, limits_);
}

Platform::Routine BaseLogHandler::Init() {
  // sending_ keeps a second Init from starting a second routine that would take the same package.
  if (caching_ && !sending_) {
    sending_ = true;
    StartRoutine(SendingRoutine(), ClassName() + ".SendingRoutine");
  }
  SetIsInitialized(true);
  return {};
}

void BaseLogHandler::OnDestroy() { *alive_ = false; }

void BaseLogHandler::Log(const nlohmann::ordered_json& data) {
  LogWith([data]() { return data; });
}

void BaseLogHandler::LogWith(PayloadBuilder payload) {
  struct Envelope {
    std::string userId;
    int64_t timeFromStartup = 0;
    int64_t clientTime = 0;
    std::string project;
    std::string clientVersion;
    bool android = false;
    AppState context;
  } env;
  // The state and clock are read now, not on the worker, so the record describes the moment of the
  // call. Without a tracker only the connection fields are filled in and the user id stays empty.
  if (auto* tracker = appStateTracker_.get()) {
    env.context = tracker->State();
    env.userId = tracker->userId();
  } else if (auto* server = Server()) {
    env.context.connectionType = server->GetConnectionType();
    env.context.connectionQuality = server->GetConnectionQuality();
  }
  const auto& config = Corvanta::Core::Build::GameConfig::buildConfig();
  env.clientTime = Tillbrook::Game::TimeManager::Now();
  env.timeFromStartup = env.clientTime - Corvanta::Core::Utils::TimeTools::StartTime();
  env.project = config.projectCode;
  env.clientVersion = config.version;
  env.android = config.target == Corvanta::Core::Build::Target::android;

  // Raised before the task starts, so SendingRoutine does not end while a record is still on its
  // way to the cache.
  ++serializationTasks_;
  // Numbers follow the order of the calls; Store uses them to undo any reordering among the
  // workers.
  const uint64_t sequence = nextSequence_++;
  std::weak_ptr<bool> alive = alive_;
  // The worker owns everything it reads: the envelope and the payload builder are copies.
  Platform::Engine::Current().Tasks().Run<std::string>(
      [env = std::move(env), payload = std::move(payload)]() {
        nlohmann::ordered_json record;
        record["userId"] = env.userId;
        record["timeFromStartup"] = env.timeFromStartup;
        record["clientTime"] = env.clientTime;
        record["project"] = env.project;
        record["clientVersion"] = env.clientVersion;
        record["platform"] = env.android ? "android" : "ios";
        record["os"] = Corvanta::Core::Device::OsDescription();
        record["device"] = Corvanta::Core::Device::DeviceModel();
        record["context"] = ToJson(env.context);
        // The builder runs here, so building a costly payload is left to the worker. Without a
        // builder, "data" is null.
        record["data"] = payload ? payload() : nlohmann::ordered_json();
        return record.dump();
      },
      [this, alive, sequence](Platform::Task<std::string>& task) {
        // Nothing of `this` may be used before this test, as the handler may be gone by the time
        // the task finishes.
        auto flag = alive.lock();
        if (!flag || !*flag) return;
        --serializationTasks_;
        if (!task.HasResult()) {
          Platform::Log::Error(kBaseLogHandlerArea, ClassName() + ": a record could not be serialized: " + task.Error());
          // A failed record still has to hand in its number; otherwise nextToStore_ would stop
          // there and every later record would wait in finished_.
          Store(sequence, std::nullopt);
          return;
        }
        Store(sequence, task.Result());
      });
}

void BaseLogHandler::Store(uint64_t sequence, std::optional<std::string> text) {
  finished_[sequence] = std::move(text);
  // Delivers the unbroken run that starts at the awaited number. If 7 is awaited and 8 finishes
  // first, 8 stays in the map; when 7 arrives both go out in order and 9 is awaited next.
  for (auto it = finished_.begin(); it != finished_.end() && it->first == nextToStore_; it = finished_.erase(it)) {
    ++nextToStore_;
    if (it->second) Deliver(*it->second);
  }
}

void BaseLogHandler::Deliver(const std::string& text) {
  if (debug)
    Platform::Log::Info(kBaseLogHandlerArea,
                        std::string(Tillbrook::Game::RequestTypeName(eventName())) + ": " + DebugTextOfRecord(text));
  // The cache receives the record exactly as serialized, while the direct path sends it with its
  // nested JSON opened.
  if (cache_) {
    cache_->AddEvent(text);
  } else {
    SendDirect(DebugTextOfRecord(text));
  }
}

void BaseLogHandler::SendDirect(const std::string& text) {
  auto* server = Server();
  // With no server the record ends here, since this path keeps no copy to try again.
  if (!server) return;
  Tillbrook::Game::LogPackage package{"", text, false, Tillbrook::Game::TimeManager::Now()};
  auto request = std::make_shared<Tillbrook::Game::LogBackendRequest>(eventName(), std::move(package));
  request->SetDeviceId(deviceId_);
  server->Send(request);
}

std::vector<std::string> BaseLogHandler::CachedRecords() const { return cache_ ? cache_->Lines() : std::vector<std::string>(); }

Platform::Routine BaseLogHandler::SendingRoutine() {
  for (;;) {
    // Asked for again on each pass, because the server may have changed or gone during the wait.
    auto* server = Server();
    Corvanta::Analytics::LogsCache::Package package;
    // Offline the facade would refuse at once: the files wait for the connection without an attempt.
    // Taking the current file closes it: records that arrive during the upload go to a new one.
    if (server && server->IsOnline() && cache_ && cache_->GetNextPackage(package)) {
      auto request = std::make_shared<Tillbrook::Game::LogBackendRequest>(
          eventName(), Tillbrook::Game::LogPackage{package.name, package.data, package.compressed, package.timestamp});
      request->SetDeviceId(deviceId_);
      co_await server->SendRoutine(request);
      // The outcome is copied out before Destroy, and only the copy is used afterwards.
      const bool accepted = request->Success();
      request->Destroy();
      // A refused package stays first and is tried again after the interval, under the same id.
      if (accepted) {
        // Listeners are told while the package is still in the cache; it is deleted once they
        // return.
        PackageAccepted.Invoke(package);
        cache_->DeletePackage(package.name);
      }
    } else if (!logging && serializationTasks_ == 0 && (!cache_ || cache_->Size() == 0)) {
      // The routine ends only when logging is off, no record is being serialized and the cache is
      // empty, so records logged before the switch are still uploaded.
      break;
    }
    // The wait follows a successful upload as well, so at most one package goes out per interval,
    // or per frame when the interval is not positive.
    if (interval > 0) {
      co_await Platform::Seconds{interval};
    } else {
      co_await Platform::NextFrame{};
    }
  }
  // Cleared so that a later Init can start the routine again.
  sending_ = false;
}

}  // namespace Corvanta::Core::Logs

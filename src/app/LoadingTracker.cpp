/*
 * Turns the start-up of the application's modules into one progress number and a series of logged
 * states. ModulesLoadingConfig gives each module a share of the whole; Prepare lists the modules
 * and starts a routine that samples them at an interval. The init callbacks move a finished module
 * out of that list and into a running sum, and the routine ends when the list is empty. Progress
 * is therefore the finished sum plus the partial shares of the modules still listed.
 */
#include "app/LoadingTracker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/BaseAppManager.h"
#include "app/TimeManager.h"
#include "platform/codec/Guid.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::ResourceManagement {

// Gives modules without a weight an equal part of what the others leave. With weights of 0.5, 0
// and 0, the sum is 0.5 and two are empty, so each gets (1 - 0.5) / 2 = 0.25. Weights already set
// are kept, and entries for modules not in the list still count. If the sum is 1 or more, the
// empty ones stay at 0.
void ModulesLoadingConfig::Init(const std::vector<Corvanta::Core::Structure::IAppModule*>& modules) {
  for (auto* m : modules)
    if (m) _weightMap.try_emplace(m->analyticsName(), 0.0f);
  float sum = 0;
  int empty = 0;
  for (const auto& [name, w] : _weightMap) {
    sum += w;
    if (w <= 0) ++empty;
  }
  if (sum < 1 && empty > 0) {
    const float share = (1 - sum) / static_cast<float>(empty);
    for (auto& [name, w] : _weightMap)
      if (w <= 0) w = share;
  }
}

}  // namespace Corvanta::Core::ResourceManagement

namespace Corvanta::Core::Trackers {
namespace {
constexpr const char* kArea = "LoadingTracker:";
constexpr size_t kKeptRecords = 256;
}  // namespace

using Corvanta::Core::Structure::IAppModule;

LoadingTracker::LoadingTracker() = default;

float LoadingTracker::ShareOf(const std::string& name) {
  const auto& map = modulesLoadingConfig.Map();
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  // The insert succeeds only for a new name, so a missing module is warned about once, though it
  // is asked for at each sample.
  if (warnedMissing_.insert(name).second)
    Platform::Log::Warning(kArea, name + " has no entry in the loading weight map; it weighs 0");
  return 0.0f;
}

// A module half loaded with a share of 0.2 adds 0.5 * 0.2 = 0.1.
float LoadingTracker::WeightOf(const IAppModule* module) {
  return module->LoadedPercent() * ShareOf(module->analyticsName());
}

// Starts a fresh run under a new loading id. The routine is started last because it reads the
// module list and the state that are reset above.
void LoadingTracker::Prepare() {
  BaseLogHandler::Prepare();
  state_ = State{};
  state_.loadingId = Platform::NewGuid();
  startTimestamps_.clear();
  loadingModules_.clear();
  for (IAppModule* m : Corvanta::Core::Structure::BaseAppManager::modules()) {
    Entry e{m, {}, false};
    // A module that is a scene component can be destroyed during start-up. The handle shows this
    // before the bare pointer is used; isComponent keeps other modules, whose handle is empty,
    // from being taken for destroyed ones.
    if (auto* c = dynamic_cast<Platform::Component*>(m)) {
      e.isComponent = true;
      e.handle = Platform::SceneObject::HandleOf(c);
    }
    loadingModules_.push_back(std::move(e));
  }
  loadedPercent_ = 0;
  loadingComplete_ = false;
  logging = true;
  logged_.clear();
  StartRoutine(TrackingRoutine(), "LoadingTracker.TrackingRoutine");
}

void LoadingTracker::OnModuleInitStart(IAppModule* module) {
  startTimestamps_[module->analyticsName()] = Tillbrook::Game::TimeManager::Now();
}

void LoadingTracker::OnModuleInitComplete(IAppModule* module) {
  const std::string name = module->analyticsName();
  // The share joins the finished sum as the entry leaves the list, so the module is counted once.
  // It is weighed by the percentage it reports at this moment.
  loadedPercent_ += WeightOf(module);
  state_.modules[name] = 1.0f;
  loadingModules_.erase(std::remove_if(loadingModules_.begin(), loadingModules_.end(),
                                      [module](const Entry& e) { return e.module == module; }),
                       loadingModules_.end());
  auto it = startTimestamps_.find(name);
  // Without a recorded start the duration comes out as about zero.
  const int64_t start = it == startTimestamps_.end() ? Tillbrook::Game::TimeManager::Now() : it->second;
  state_.durations[name] = Tillbrook::Game::TimeManager::Now() - start;
}

void LoadingTracker::SetProgress(float value) {
  state_.progress = value;
  OnLoading.Invoke(value);
}

namespace {
nlohmann::ordered_json StateJson(const LoadingTracker::State& s) {
  nlohmann::ordered_json j;
  j["loadingId"] = s.loadingId;
  j["progress"] = Platform::JsonFloat(s.progress);
  nlohmann::ordered_json modules = nlohmann::ordered_json::object();
  for (const auto& [k, v] : s.modules) modules[k] = Platform::JsonFloat(v);
  j["modules"] = std::move(modules);
  nlohmann::ordered_json durations = nlohmann::ordered_json::object();
  for (const auto& [k, v] : s.durations) durations[k] = v;
  j["durations"] = std::move(durations);
  return j;
}
}  // namespace

std::string LoadingTracker::ToJson(const State& s) { return StateJson(s).dump(); }

void LoadingTracker::LogState() {
  // A copy: later changes never alter a record already handed over.
  State copy = state_;
  Log(StateJson(copy));
  logged_.push_back(std::move(copy));
  // The 257th record pushes out the oldest.
  if (logged_.size() > kKeptRecords) logged_.erase(logged_.begin());
}

Platform::Routine LoadingTracker::TrackingRoutine() {
  for (const auto& e : loadingModules_) state_.modules[e.module->analyticsName()] = 0.0f;
  co_await Platform::NextFrame{};
  LogState();
  while (!loadingModules_.empty()) {
    co_await Platform::Seconds{trackingInterval};
    // The last module may have finished during the wait; the final value is then left to the code
    // after the loop.
    if (!loadingModules_.empty()) {
      float progress = loadedPercent_;
      for (const auto& e : loadingModules_) {
        if (e.isComponent && !e.handle) continue;  // destroyed while starting: it adds nothing
        // A module that is initialized but still listed adds nothing here; its share comes in with
        // OnModuleInitComplete.
        if (!e.module->IsInitialized()) progress += WeightOf(e.module);
      }
      SetProgress(progress);
    }
    LogState();
  }
  // The end is reported as exactly 1, whatever the shares add up to. The last state is logged
  // before logging is switched off.
  SetProgress(1.0f);
  LogState();
  loadingComplete_ = true;
  logging = false;
}

}  // namespace Corvanta::Core::Trackers

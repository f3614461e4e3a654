/*
 * Measures start-up as a weighted sum. ModulesLoadingConfig supplies a share per module name;
 * Prepare lists the modules with their shares and starts TrackingRoutine, which at each interval
 * adds the partial shares of the modules in loadingModules_ to the finished ones in
 * loadedPercent_. OnModuleInitComplete moves a module from the first group to the second, and the
 * routine ends once the list is empty. Prepare copies the shares into info_, so the weights must
 * be ready before it runs.
 */
#include "services/LoadingTracker.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/BaseAppManager.h"
#include "core/TimeManager.h"
#include "platform/codec/Guid.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::ResourceManagement {

bool ModulesLoadingConfig::ReadJson(const nlohmann::json& asset, std::string& error) {
  const auto map = asset.is_object() ? asset.find("_weightMap") : asset.end();
  if (!asset.is_object() || map == asset.end() || !map->is_object()) {
    error = "no _weightMap object";
    return false;
  }
  const auto keys = map->find("m_keys");
  const auto values = map->find("m_values");
  if (keys == map->end() || values == map->end() || !keys->is_array() || !values->is_array()) {
    error = "_weightMap needs the arrays m_keys and m_values";
    return false;
  }
  if (keys->size() != values->size()) {
    error = "_weightMap has " + std::to_string(keys->size()) + " keys and " + std::to_string(values->size()) + " values";
    return false;
  }
  // Collected aside and moved into place after the last check, so a fault halfway through leaves
  // the old weights whole.
  std::map<std::string, float> read;
  for (size_t i = 0; i < keys->size(); ++i) {
    const auto& key = (*keys)[i];
    const auto& value = (*values)[i];
    if (!key.is_string() || key.get_ref<const std::string&>().empty()) {
      error = "_weightMap key " + std::to_string(i) + " is not a module name";
      return false;
    }
    const std::string& name = key.get_ref<const std::string&>();
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
      error = "the weight of " + name + " is not a number of 0 or more";
      return false;
    }
    // emplace refuses a name it already holds, which is how a duplicate shows.
    if (!read.emplace(name, value.get<float>()).second) {
      error = "_weightMap names " + name + " twice";
      return false;
    }
  }
  weightMap_ = std::move(read);
  return true;
}

void ModulesLoadingConfig::Init(const std::vector<Corvanta::Core::Structure::IAppModule*>& modules) {
  // try_emplace leaves a weight that was already read untouched.
  for (auto* m : modules)
    if (m) weightMap_.try_emplace(m->analyticsName(), 0.0f);
  float sum = 0;
  int empty = 0;
  for (const auto& [name, w] : weightMap_) {
    sum += w;
    if (w <= 0) ++empty;
  }
  // With 0.6 and 0.2 read and two modules added at 0, the sum is 0.8 and each of the two gets 0.1.
  // At a sum of 1 or more the added ones stay at 0.
  if (sum < 1 && empty > 0) {
    const float share = (1 - sum) / static_cast<float>(empty);
    for (auto& [name, w] : weightMap_)
      if (w <= 0) w = share;
  }
}

}  // namespace Corvanta::Core::ResourceManagement

namespace Corvanta::Core::Trackers {
namespace {
constexpr const char* kLoadingTrackerArea = "LoadingTracker:";
constexpr size_t kKeptRecords = 256;
}  // namespace

using Corvanta::Core::Structure::IAppModule;

LoadingTracker::LoadingTracker() = default;

float LoadingTracker::ShareOf(const std::string& name) {
  const auto& map = modulesLoadingConfig.Map();
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  // Prepare does not clear this set, so a repeated start-up does not warn of the same name again.
  if (warnedMissing_.insert(name).second)
    Platform::Log::Warning(kLoadingTrackerArea, name + " has no entry in the loading weight map; it weighs 0");
  return 0.0f;
}

// Uses the share taken at preparation; for a module unknown to info_ it looks the name up without
// adding an entry.
float LoadingTracker::WeightOf(const IAppModule* module) {
  auto it = info_.find(module);
  if (it != info_.end()) return module->LoadedPercent() * it->second.share;
  return module->LoadedPercent() * ShareOf(module->analyticsName());
}

// The reference stays valid when the map grows, since unordered_map does not move its elements. An
// entry made here does not join loadingModules_, so the routine does not wait for that module.
LoadingTracker::Entry& LoadingTracker::InfoOf(IAppModule* module) {
  auto it = info_.find(module);
  if (it != info_.end()) return it->second;
  // A module the host did not list at preparation: looked up now.
  Entry e{module, Corvanta::Core::Structure::ModuleLife::Of(module), module->analyticsName(), 0, 0};
  e.share = ShareOf(e.name);
  return info_.emplace(module, std::move(e)).first->second;
}

void LoadingTracker::Prepare() {
  BaseLogHandler::Prepare();
  state_ = State{};
  state_.loadingId = Platform::NewGuid();
  // Emptied together with info_, whose entries it points to.
  loadingModules_.clear();
  info_.clear();
  const auto& modules = Corvanta::Core::Structure::BaseAppManager::modules();
  info_.reserve(modules.size());
  for (IAppModule* m : modules) {
    auto [it, added] = info_.try_emplace(m, Entry{m, Corvanta::Core::Structure::ModuleLife::Of(m), m->analyticsName(), 0, 0});
    // A module listed twice would otherwise stand twice in loadingModules_, while its completion
    // removes one pointer.
    if (!added) continue;
    it->second.share = ShareOf(it->second.name);
    loadingModules_.push_back(&it->second);
  }
  loadedPercent_ = 0;
  loadingComplete_ = false;
  // The routine clears this at its end, so a new run has to set it again.
  logging = true;
  logged_.clear();
  StartRoutine(TrackingRoutine(), "LoadingTracker.TrackingRoutine");
}

void LoadingTracker::OnModuleInitStart(IAppModule* module) { InfoOf(module).start = Tillbrook::Game::TimeManager::Now(); }

void LoadingTracker::OnModuleInitComplete(IAppModule* module) {
  Entry& info = InfoOf(module);
  loadedPercent_ += module->LoadedPercent() * info.share;
  state_.modules[info.name] = 1.0f;
  for (size_t i = 0; i < loadingModules_.size(); ++i)
    if (loadingModules_[i] == &info) {
      // The order of the list does not matter, so the last pointer fills the gap.
      loadingModules_[i] = loadingModules_.back();
      loadingModules_.pop_back();
      break;
    }
  const int64_t now = Tillbrook::Game::TimeManager::Now();
  // A module whose start was not reported gets a duration of 0.
  state_.durations[info.name] = now - (info.start ? info.start : now);
}

std::vector<LoadingTracker::State> LoadingTracker::LoggedStates() const {
  std::vector<State> out;
  out.reserve(logged_.size());
  for (const auto& s : logged_) out.push_back(*s);
  return out;
}

void LoadingTracker::SetProgress(float value) {
  // Stored before the event, so a listener that reads Progress sees the new value.
  state_.progress = value;
  OnLoading.Invoke(value);
}

namespace {
nlohmann::ordered_json StateJson(const LoadingTracker::State& s) {
  nlohmann::ordered_json j;
  j["loadingId"] = s.loadingId;
  j["progress"] = Platform::JsonFloat(s.progress);
  // Made an object explicitly: without modules it is written as {} and not as null.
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
  // One immutable copy, shared by the worker that serializes it and the list of logged records.
  auto copy = std::make_shared<const State>(state_);
  LogWith([copy]() { return StateJson(*copy); });
  logged_.push_back(std::move(copy));
  // Drops the oldest record beyond 256; its copy lives on while the worker still holds it.
  if (logged_.size() > kKeptRecords) logged_.erase(logged_.begin());
}

Platform::Routine LoadingTracker::TrackingRoutine() {
  for (const Entry* e : loadingModules_) state_.modules[e->name] = 0.0f;
  co_await Platform::NextFrame{};
  LogState();
  // With no modules the loop is skipped, leaving one record at 0 and one at 1.
  while (!loadingModules_.empty()) {
    co_await Platform::Seconds{trackingInterval};
    // The last modules may finish during the wait; the value then stays as it was, and the full
    // one follows after the loop.
    if (!loadingModules_.empty()) {
      // With finished shares of 0.5 and a module of share 0.2 at a LoadedPercent of 0.5, the value
      // is 0.5 + 0.1 = 0.6.
      float progress = loadedPercent_;
      for (const Entry* e : loadingModules_) {
        // Checked before the module pointer is used, which would dangle after the module's
        // destruction.
        if (!e->life.Alive()) continue;  // destroyed while starting: it adds nothing
        if (!e->module->IsInitialized()) progress += e->module->LoadedPercent() * e->share;
      }
      SetProgress(progress);
    }
    LogState();
  }
  // Set outright, because rounding or shares that do not add up to 1 would miss the full value.
  SetProgress(1.0f);
  LogState();
  // Set after the final event and record, so a listener called with this last value still finds
  // LoadingComplete false.
  loadingComplete_ = true;
  logging = false;
}

}  // namespace Corvanta::Core::Trackers

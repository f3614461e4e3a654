#pragma once
// Turns the start-up of the modules into one loading value between 0 and 1, decides when start-up is
// complete (every module's Init has ended) and records how long each module took, as system-log
// records of kind loading.
//
// A module missing from the weight map weighs 0; the tracker warns once per module.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IAppModule.h"
#include "core/ILoadingTracker.h"
#include "core/ModuleLife.h"
#include "platform/engine/Event.h"
#include "services/BaseLogHandler.h"

namespace Corvanta::Core::ResourceManagement {

// The modules' shares of the loading bar by analytics name.
class ModulesLoadingConfig {
 public:
  std::map<std::string, float>& Map() { return weightMap_; }
  const std::map<std::string, float>& Map() const { return weightMap_; }

  // Adds every missing module name with weight 0, then, when the weights add up to less than 1,
  // shares what is missing equally among the entries of weight 0 or less.
  void Init(const std::vector<Corvanta::Core::Structure::IAppModule*>& modules);

  // Reads the stored asset ({"_weightMap": {"m_keys": [...], "m_values": [...]}}). On a fault the
  // map is left as it was and `error` says what is wrong: a bar that moves by wrong shares is worse
  // than one that only jumps to full at the end.
  bool ReadJson(const nlohmann::json& asset, std::string& error);

 private:
  std::map<std::string, float> weightMap_;
};

}  // namespace Corvanta::Core::ResourceManagement

namespace Corvanta::Core::Trackers {

class LoadingTracker : public Corvanta::Core::Logs::BaseLogHandler, public ILoadingTracker {
 public:
  struct State {
    std::string loadingId;
    float progress = 0;
    std::map<std::string, float> modules;
    std::map<std::string, int64_t> durations;
  };

  LoadingTracker();

  float trackingInterval = 0.5f;  // seconds between progress ticks
  Corvanta::Core::ResourceManagement::ModulesLoadingConfig modulesLoadingConfig;

  bool LoadingComplete() const override { return loadingComplete_; }
  const State& state() const { return state_; }
  float Progress() const { return state_.progress; }
  // The records handed to the system log, in order (copies of the state at each tick).
  std::vector<State> LoggedStates() const;
  size_t LoadingModulesCount() const { return loadingModules_.size(); }

  // Weight of a module: its LoadedPercent times its share.
  float WeightOf(const Corvanta::Core::Structure::IAppModule* module);

  void OnModuleInitStart(Corvanta::Core::Structure::IAppModule* module) override;
  void OnModuleInitComplete(Corvanta::Core::Structure::IAppModule* module) override;

  std::string cacheFile() const override { return "loading"; }
  Tillbrook::Game::RequestType eventName() const override { return Tillbrook::Game::RequestType::loading; }
  void Prepare() override;

  static std::string ToJson(const State& state);

  std::string ClassName() const override { return "LoadingTracker"; }

 private:
  float ShareOf(const std::string& name);
  void SetProgress(float value);
  void LogState();
  Platform::Routine TrackingRoutine();

  State state_;
  struct Entry {
    Corvanta::Core::Structure::IAppModule* module;
    Corvanta::Core::Structure::ModuleLife life;
    std::string name;
    float share;
    int64_t start;
  };
  // What the tracker knows of every module, taken at preparation.
  std::unordered_map<const Corvanta::Core::Structure::IAppModule*, Entry> info_;
  Entry& InfoOf(Corvanta::Core::Structure::IAppModule* module);
  std::vector<Entry*> loadingModules_;  // into info_, whose nodes never move
  float loadedPercent_ = 0;
  bool loadingComplete_ = false;
  std::set<std::string> warnedMissing_;
  std::vector<std::shared_ptr<const State>> logged_;
};

}  // namespace Corvanta::Core::Trackers

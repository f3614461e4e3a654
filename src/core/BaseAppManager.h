#pragma once
// The application object's frame: gathers every module of its tree, prepares them all in the
// creation frame and lets each one begin its Init once every module it depends on is initialized.
//
// Use: assemble the object's tree (the modules as components of it and of its children) first, then
// add the host component (the game's AppManager) to the root. Adding it runs the creation step, which
// takes the modules found at that moment.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/BaseComponent.h"
#include "core/IAppModule.h"
#include "core/ModuleLife.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Corvanta::Core::Trackers {
class ILoadingTracker;
}
namespace Tillbrook::Game {
class BackendServer;
}

namespace Corvanta::Core::Structure {

class BaseAppManager : public BaseComponent {
 public:
  BaseAppManager();
  ~BaseAppManager() override;

  // Every module of the application object, in tree order, fixed at creation; a module destroyed
  // since is left out.
  static const std::vector<IAppModule*>& modules();
  // True once the loading tracker reports that every module has finished its Init.
  static bool IsInitialisingComplete();
  // The server connection, taken from the server starter module (nullptr when there is none).
  static Tillbrook::Game::BackendServer* connection();

  // The loading tracker of the tree, taken at creation.
  Corvanta::Core::Trackers::ILoadingTracker* loadingTracker() const { return loadingTracker_; }

  // What the host knows of one module's start, for tools and tests.
  enum class ModuleStage { Created, Prepared, Waiting, Initializing, Finished, Failed, Abandoned };
  ModuleStage StageOf(const IAppModule* module) const;
  // Frames (engine frame counts) at which the module passed its steps; 0 while not reached.
  struct ModuleFrames {
    uint64_t prepared = 0;
    uint64_t initStarted = 0;
    uint64_t finished = 0;
  };
  ModuleFrames FramesOf(const IAppModule* module) const;
  size_t FinishedCount() const { return finishedCount_; }
  // Raised whenever a module's start moves on (prepared, waiting, initializing, finished, ...).
  Platform::Event<IAppModule&, ModuleStage> moduleStageChanged;
  static const char* StageName(ModuleStage stage);

  // A start-up that cannot complete (a module that failed or never became ready, so the modules
  // after it wait for ever; no bundle; no first round) is reported here with its reason. The first
  // report is kept and raised once; the composition root ends the start-up with it.
  void ReportStartUpFailure(const std::string& reason);
  // The same on the running host; only logged when there is none.
  static void ReportStartUpFailureOfApp(const std::string& reason);
  bool StartUpFailed() const { return !startUpFailure_.empty(); }
  const std::string& startUpFailure() const { return startUpFailure_; }
  Platform::Event<const std::string&> startUpFailed;

  // Starts the given modules of the tree again mid-run, through the same steps as at start-up
  // (prepare, wait for its dependencies, Init): each is reset first (ResetForRestart), all of
  // them before any begins, so that a module waits for the restarted ones it depends on. The
  // routine ends when every one of them has finished again; a module that fails is reported as a
  // start-up failure is. Modules not of this tree are left out.
  Platform::Routine RestartModules(std::vector<IAppModule*> modules);
  // The modules of the tree that depend on `module`, directly or through others, in tree order.
  std::vector<IAppModule*> DependentsOf(const IAppModule* module) const;

  std::string ClassName() const override { return "BaseAppManager"; }

 protected:
  // The creation step: start time, preparation, modules, tracker, frame rate, Initialize, survival
  // across scene switches.
  void Awake() override;
  void OnDestroy() override;
  // Deactivating the application object stops the module routines, as it stops its own.
  void OnDisable() override;

  // Runs at creation before the modules are gathered; empty here.
  virtual void PreparingOfInitialization() {}
  // The start-up routine; the game's application object extends it with the steps after start-up
  // and runs this one first (co_await BaseAppManager::Initialize()).
  virtual Platform::Routine Initialize();

 private:
  struct Entry {
    IAppModule* module = nullptr;
    ModuleLife life;
    std::string name;
    ModuleStage stage = ModuleStage::Created;
    ModuleFrames frames;
    // Each module routine has a host of its own: a routine that ends is forgotten by its host, and a
    // host shared by eighty routines would search them all every time.
    std::unique_ptr<Platform::RoutineHost> routines;
  };
  Platform::Routine ModuleInitRoutine(size_t index);
  IAppModule* Alive(const Entry& e) const;
  bool AllFinished() const { return finishedCount_ == entries_.size(); }
  void ReportGraphProblems();
  // Logs the exception being handled; returns its message.
  std::string LogModuleException(const std::string& name, const char* step) const;

  ModuleLife LifeOf(IAppModule* module) const;

  std::vector<Entry> entries_;
  std::unordered_map<const IAppModule*, size_t> indexOf_;
  std::vector<IAppModule*> modules_;
  Corvanta::Core::Trackers::ILoadingTracker* loadingTracker_ = nullptr;
  size_t finishedCount_ = 0;
  bool initialisingComplete_ = false;
  std::string startUpFailure_;
};

}  // namespace Corvanta::Core::Structure

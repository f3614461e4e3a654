#include "core/BaseAppManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <unordered_map>

#include "core/GameConfig.h"
#include "core/ILoadingTracker.h"
#include "core/ServerConnectionModule.h"
#include "core/StackTrace.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Corvanta::Core::Structure {
namespace {

constexpr const char* kArea = "AppManager:";
BaseAppManager* g_instance = nullptr;
const std::vector<IAppModule*> kNoModules;

uint64_t FrameNow() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().frameCount : 0; }

std::string NameOf(const IAppModule* m) {
  try {
    return m->analyticsName();
  } catch (...) {
    return "module";
  }
}

}  // namespace

BaseAppManager::BaseAppManager() = default;

BaseAppManager::~BaseAppManager() {
  if (g_instance == this) g_instance = nullptr;
}

const std::vector<IAppModule*>& BaseAppManager::modules() {
  if (!g_instance) return kNoModules;
  // A module may leave the tree after start-up (the preload module removes itself); the list never
  // hands out a pointer to one that is gone.
  auto& self = *g_instance;
  if (!self.entries_.empty()) {
    self.modules_.clear();
    for (const auto& e : self.entries_)
      if (IAppModule* m = self.Alive(e)) self.modules_.push_back(m);
  }
  return self.modules_;
}

bool BaseAppManager::IsInitialisingComplete() { return g_instance && g_instance->initialisingComplete_; }

Tillbrook::Game::BackendServer* BaseAppManager::connection() {
  if (!g_instance) return nullptr;
  for (const auto& e : g_instance->entries_) {
    if (auto* starter = dynamic_cast<Tillbrook::Game::ServerConnectionModule*>(g_instance->Alive(e)))
      return starter->backendServer();
  }
  return nullptr;
}

const char* BaseAppManager::StageName(ModuleStage stage) {
  switch (stage) {
    case ModuleStage::Created: return "created";
    case ModuleStage::Prepared: return "prepared";
    case ModuleStage::Waiting: return "waiting for its dependencies";
    case ModuleStage::Initializing: return "initializing";
    case ModuleStage::Finished: return "finished";
    case ModuleStage::Failed: return "failed";
    case ModuleStage::Abandoned: return "abandoned";
  }
  return "unknown";
}

BaseAppManager::ModuleStage BaseAppManager::StageOf(const IAppModule* module) const {
  for (const auto& e : entries_)
    if (e.module == module) return e.stage;
  return ModuleStage::Created;
}

BaseAppManager::ModuleFrames BaseAppManager::FramesOf(const IAppModule* module) const {
  for (const auto& e : entries_)
    if (e.module == module) return e.frames;
  return {};
}

ModuleLife BaseAppManager::LifeOf(IAppModule* module) const {
  // The modules of the tree were looked at once at creation; only others need a fresh look.
  auto it = indexOf_.find(module);
  return it != indexOf_.end() ? entries_[it->second].life : ModuleLife::Of(module);
}

IAppModule* BaseAppManager::Alive(const Entry& e) const { return e.life.Alive() ? e.module : nullptr; }

void BaseAppManager::Awake() {
  if (g_instance && g_instance != this) {
    Platform::Log::Error(kArea, "a second application object was created; the first one stays in charge");
    return;
  }
  g_instance = this;
  initialisingComplete_ = false;

  // 1. Start time, which the time from start and the system-log records measure from.
  Corvanta::Core::Utils::TimeTools::SetStartTime(Tillbrook::Game::TimeManager::Now());
  // 2. The application object's own preparation.
  try {
    PreparingOfInitialization();
  } catch (const std::exception& e) {
    Platform::Log::Exception(kArea, std::string("PreparingOfInitialization failed: ") + e.what() + "\nstack:\n" +
                                        Corvanta::Core::Utils::CurrentStackTrace());
  }
  // 3. Every active component of the tree that is a module, in tree order.
  modules_ = gameObject().GetComponentsInChildren<IAppModule>(false);
  entries_.clear();
  indexOf_.clear();
  entries_.reserve(modules_.size());
  for (IAppModule* m : modules_) {
    Entry e;
    e.module = m;
    e.life = ModuleLife::Of(m);
    e.name = NameOf(m);
    indexOf_[m] = entries_.size();
    entries_.push_back(std::move(e));
  }
  // 4. The tracker of the tree.
  loadingTracker_ = gameObject().GetComponentInChildren<Corvanta::Core::Trackers::ILoadingTracker>(false);
  if (!loadingTracker_)
    Platform::Log::Error(kArea,
                         "no LoadingTracker below the application object; start-up completes when every module has finished");
  ReportGraphProblems();
  // 5. Frame rate.
  Platform::Engine::Current().SetTargetFrameRate(60);
  // 6. Start-up.
  StartRoutine(Initialize(), "BaseAppManager.Initialize");
  // 7. Survive scene switches.
  if (!gameObject().parent()) Platform::Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
}

void BaseAppManager::OnDestroy() {
  for (auto& e : entries_) e.routines.reset();
  if (g_instance == this) g_instance = nullptr;
}

void BaseAppManager::OnDisable() {
  for (auto& e : entries_)
    if (e.routines) e.routines->StopAll();
}

Platform::Routine BaseAppManager::Initialize() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].routines = std::make_unique<Platform::RoutineHost>(&Platform::Engine::Current().Routines());
    entries_[i].routines->Start(ModuleInitRoutine(i), "ModuleInitRoutine " + entries_[i].name);
  }
  // The tracker's module, found while the tracker surely lives (the wait below asks every frame).
  IAppModule* const trackerModule = loadingTracker_ ? dynamic_cast<IAppModule*>(loadingTracker_) : nullptr;
  co_await Platform::Until{[this, trackerModule] {
    if (loadingTracker_) {
      // The tracker may have been destroyed on its own; fall back to our own count then.
      for (const auto& e : entries_)
        if (e.module == trackerModule && !Alive(e)) return AllFinished();
      return loadingTracker_->LoadingComplete();
    }
    return AllFinished();
  }};
  initialisingComplete_ = true;
}

Platform::Routine BaseAppManager::RestartModules(std::vector<IAppModule*> modules) {
  std::vector<size_t> restarted;
  for (IAppModule* m : modules) {
    auto it = indexOf_.find(m);
    if (it == indexOf_.end() || !Alive(entries_[it->second])) continue;
    const size_t i = it->second;
    if (entries_[i].routines) entries_[i].routines->StopAll();
    if (entries_[i].stage == ModuleStage::Finished && finishedCount_ > 0) --finishedCount_;
    entries_[i].stage = ModuleStage::Created;
    entries_[i].frames = {};
    try {
      m->ResetForRestart();
    } catch (...) {
      LogModuleException(entries_[i].name, "ResetForRestart");
    }
    restarted.push_back(i);
  }
  for (size_t i : restarted) {
    if (!entries_[i].routines)
      entries_[i].routines = std::make_unique<Platform::RoutineHost>(&Platform::Engine::Current().Routines());
    entries_[i].routines->Start(ModuleInitRoutine(i), "ModuleInitRoutine (again) " + entries_[i].name);
  }
  auto allFinished = [this, restarted] {
    for (size_t i : restarted) {
      const ModuleStage s = entries_[i].stage;
      if (s == ModuleStage::Failed || s == ModuleStage::Abandoned || !Alive(entries_[i])) continue;
      if (s != ModuleStage::Finished) return false;
    }
    return true;
  };
  co_await Platform::Until{allFinished};
}

std::vector<IAppModule*> BaseAppManager::DependentsOf(const IAppModule* module) const {
  std::vector<const IAppModule*> reached{module};
  std::vector<IAppModule*> out;
  // Dependencies point back up the tree order only rarely: walk until nothing is added.
  for (bool added = true; added;) {
    added = false;
    for (const auto& e : entries_) {
      IAppModule* m = Alive(e);
      if (!m || m == module || std::find(out.begin(), out.end(), m) != out.end()) continue;
      std::vector<IAppModule*> deps;
      try {
        deps = m->dependencies();
      } catch (...) {
        continue;
      }
      for (IAppModule* d : deps)
        if (d && std::find(reached.begin(), reached.end(), d) != reached.end()) {
          out.push_back(m);
          reached.push_back(m);
          added = true;
          break;
        }
    }
  }
  std::vector<IAppModule*> ordered;
  for (const auto& e : entries_)
    if (std::find(out.begin(), out.end(), e.module) != out.end()) ordered.push_back(e.module);
  return ordered;
}

std::string BaseAppManager::LogModuleException(const std::string& name, const char* step) const {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {}
  Platform::Log::Exception(kArea,
                           name + "." + step + " failed: " + what + "\nstack:\n" + Corvanta::Core::Utils::CurrentStackTrace(1));
  return what;
}

void BaseAppManager::ReportStartUpFailure(const std::string& reason) {
  if (!startUpFailure_.empty()) return;
  startUpFailure_ = reason.empty() ? std::string("unknown reason") : reason;
  Platform::Log::Error(kArea, "the start-up cannot complete: " + startUpFailure_);
  startUpFailed.Invoke(startUpFailure_);
}

void BaseAppManager::ReportStartUpFailureOfApp(const std::string& reason) {
  if (BaseAppManager* host = g_instance) {
    host->ReportStartUpFailure(reason);
  } else {
    Platform::Log::Error(kArea, "the start-up cannot complete: " + reason);
  }
}

Platform::Routine BaseAppManager::ModuleInitRoutine(size_t index) {
  // Entries never move after creation: the vector is filled once in Awake.
  IAppModule* module = entries_[index].module;
  const std::string name = entries_[index].name;
  auto stage = [this, index](ModuleStage s) {
    entries_[index].stage = s;
    if (!moduleStageChanged.Empty()) moduleStageChanged.Invoke(*entries_[index].module, s);
  };

  // 1. Prepare, in the creation frame.
  try {
    module->Prepare();
  } catch (...) {
    const std::string what = LogModuleException(name, "Prepare");
    stage(ModuleStage::Failed);
    ReportStartUpFailure("the module " + name + " failed to prepare: " + what);
    co_return;
  }
  entries_[index].frames.prepared = FrameNow();
  stage(ModuleStage::Prepared);

  // 2. One frame.
  co_await Platform::NextFrame{};
  if (!Alive(entries_[index])) co_return;

  // 3.-5. Wait for the dependencies, walking the list once a frame.
  std::vector<IAppModule*> deps;
  try {
    deps = module->dependencies();
  } catch (...) {
    const std::string what = LogModuleException(name, "dependencies");
    stage(ModuleStage::Failed);
    ReportStartUpFailure("the module " + name + " failed to name its dependencies: " + what);
    co_return;
  }
  if (!deps.empty()) {
    stage(ModuleStage::Waiting);
    // The working list lives in the routine's frame; most modules need only a few others.
    constexpr size_t kInline = 8;
    std::array<ModuleLife, kInline> inlineList;
    std::vector<ModuleLife> heapList;
    size_t count = deps.size();
    ModuleLife* waiting = inlineList.data();
    if (count > kInline) {
      heapList.resize(count);
      waiting = heapList.data();
    }
    for (size_t i = 0; i < count; ++i) waiting[i] = LifeOf(deps[i]);
    while (count > 0) {
      for (size_t i = count; i-- > 0;) {
        if (!waiting[i].Alive()) {
          Platform::Log::Error(kArea, name + " has null dependency link!");
          stage(ModuleStage::Abandoned);
          ReportStartUpFailure("the module " + name + " depends on a module that is gone");
          co_return;
        }
        if (waiting[i].module->IsInitialized()) {
          // Removing keeps the order of the rest, as a walk from the end expects.
          for (size_t j = i; j + 1 < count; ++j) waiting[j] = std::move(waiting[j + 1]);
          waiting[--count] = ModuleLife{};
        }
      }
      co_await Platform::NextFrame{};
      if (!Alive(entries_[index])) co_return;
    }
  }

  // 6.-7. Init, run to its end.
  entries_[index].frames.initStarted = FrameNow();
  stage(ModuleStage::Initializing);
  if (loadingTracker_) loadingTracker_->OnModuleInitStart(module);
  Platform::Routine init;
  try {
    init = module->Init();
  } catch (...) {
    const std::string what = LogModuleException(name, "Init");
    stage(ModuleStage::Failed);
    ReportStartUpFailure("the module " + name + " failed to start: " + what);
    co_return;
  }
  // An exception inside the routine is logged by the engine with this routine's name and ends it
  // here: the module stays unfinished, the others go on.
  if (init.Valid()) co_await std::move(init);
  if (!Alive(entries_[index])) co_return;

  // 8.-9. Finished, initialized or not.
  if (loadingTracker_) loadingTracker_->OnModuleInitComplete(module);
  entries_[index].frames.finished = FrameNow();
  ++finishedCount_;
  stage(ModuleStage::Finished);
  if (!module->IsInitialized()) {
    Platform::Log::Error(kArea, "module init error: " + name);
    ReportStartUpFailure("the module " + name + " finished its start without being ready (see the errors above)");
  } else if (Corvanta::Core::Build::GameConfig::buildConfig().console) {
    Platform::Log::Info(kArea, "module initialized: " + name);
  }
}

void BaseAppManager::ReportGraphProblems() {
  // Dependencies are read here once to find wiring faults early; the module routines read them again.
  std::unordered_map<const IAppModule*, size_t> indexOf;
  for (size_t i = 0; i < entries_.size(); ++i) indexOf[entries_[i].module] = i;
  std::vector<std::vector<size_t>> edges(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::vector<IAppModule*> deps;
    try {
      deps = entries_[i].module->dependencies();
    } catch (...) {
      continue;  // reported by the module's routine
    }
    for (IAppModule* d : deps) {
      if (!d) continue;  // reported by the module's routine as a null link
      auto it = indexOf.find(d);
      if (it == indexOf.end()) {
        Platform::Log::Warning(kArea, NameOf(entries_[i].module) + " depends on " + NameOf(d) +
                                          ", which is not an active module of the application object");
        continue;
      }
      edges[i].push_back(it->second);
    }
  }
  // Depth-first search; a back edge closes a cycle, reported once per cycle start.
  enum : uint8_t { White, Grey, Black };
  std::vector<uint8_t> color(entries_.size(), White);
  std::vector<size_t> path;
  std::function<void(size_t)> visit = [&](size_t v) {
    color[v] = Grey;
    path.push_back(v);
    for (size_t w : edges[v]) {
      if (color[w] == Grey) {
        std::string text;
        auto start = std::find(path.begin(), path.end(), w);
        for (auto it = start; it != path.end(); ++it) text += NameOf(entries_[*it].module) + " -> ";
        text += NameOf(entries_[w].module);
        Platform::Log::Error(kArea, "dependency cycle: " + text + "; these modules never start");
      } else if (color[w] == White) {
        visit(w);
      }
    }
    path.pop_back();
    color[v] = Black;
  };
  for (size_t i = 0; i < entries_.size(); ++i)
    if (color[i] == White) visit(i);
}

}  // namespace Corvanta::Core::Structure

#pragma once
// Helpers of the application-frame tests: a headless engine with a fixed device clock, and modules
// whose start can be scripted frame by frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppManager.h"
#include "core/BaseAppModule.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace AppTest {

using Corvanta::Core::Structure::IAppModule;

// A device clock that tests move by hand.
class FixedClock : public Tillbrook::Game::DeviceClock {
 public:
  int64_t utcTicks = Corvanta::Core::Utils::DateTime::kEpochTicks + 1'700'000'000'000LL * 10'000;
  int64_t localOffset = 0;
  int64_t UtcNowTicks() const override { return utcTicks; }
  int64_t LocalOffsetSeconds() const override { return localOffset; }
  void AdvanceMs(int64_t ms) { utcTicks += ms * 10'000; }
};

// A module whose start is scripted: Init may take frames, mark itself initialized part way, never
// initialize, or throw.
class ScriptedModule : public Corvanta::Core::Structure::BaseAppModule {
 public:
  explicit ScriptedModule(std::string name) : name_(std::move(name)) {}

  std::vector<IAppModule*> deps;
  bool emptyDependencyArray = false;
  int initFrames = 0;  // frames the Init routine waits; 0 and !useRoutine: no routine
  bool useRoutine = false;
  int initializeAfterFrames = -1;  // mark initialized after this many frames of the routine (-1: at its end)
  bool neverInitialize = false;
  bool throwInPrepare = false;
  bool throwInInit = false;
  bool throwInRoutine = false;
  float progressPerFrame = 0;

  uint64_t prepareFrame = 0, initFrame = 0, initializedFrame = 0;
  int prepareCalls = 0;

  std::vector<IAppModule*> dependencies() const override { return deps; }
  void Prepare() override {
    ++prepareCalls;
    prepareFrame = Frame();
    if (throwInPrepare) throw std::runtime_error("prepare failed on purpose");
  }
  Platform::Routine Init() override {
    initFrame = Frame();
    if (throwInInit) throw std::runtime_error("init failed on purpose");
    if (!useRoutine && initFrames == 0) {
      if (!neverInitialize) MarkReady();
      return {};
    }
    return Run();
  }
  std::string ClassName() const override { return name_; }

  static uint64_t Frame() { return Platform::Engine::Current().time().frameCount; }

 private:
  void MarkReady() {
    SetIsInitialized(true);
    initializedFrame = Frame();
  }
  Platform::Routine Run() {
    for (int i = 0; i < initFrames; ++i) {
      if (i == initializeAfterFrames && !neverInitialize) MarkReady();
      if (throwInRoutine && i == 0) throw std::runtime_error("routine failed on purpose");
      SetLoadedPercent(LoadedPercent() + progressPerFrame);
      co_await Platform::NextFrame{};
    }
    if (!neverInitialize && !IsInitialized()) MarkReady();
  }
  std::string name_;
};

// A headless engine and a fresh in-memory preference store, with a fixed clock.
struct World {
  World() {
    clock = std::make_shared<FixedClock>();
    Tillbrook::Game::TimeManager::SetDeviceClock(clock);
    prefs = std::make_shared<Tillbrook::Game::MemoryPreferencesStore>();
    Tillbrook::Game::Preferences::Use(prefs);
    Corvanta::Core::Build::GameConfig::Override(Corvanta::Core::Build::BuildConfig{});
  }
  ~World() {
    Tillbrook::Game::TimeManager::SetDeviceClock(nullptr);
    Tillbrook::Game::Preferences::Use(nullptr);
    Corvanta::Core::Build::GameConfig::Reset();
  }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      clock->AdvanceMs(static_cast<int64_t>(dt * 1000));
      engine.Step(dt);
    }
  }
  uint64_t Frame() const { return engine.time().frameCount; }

  Platform::Engine engine;
  std::shared_ptr<FixedClock> clock;
  std::shared_ptr<Tillbrook::Game::MemoryPreferencesStore> prefs;
};

}  // namespace AppTest

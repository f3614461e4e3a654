// Start-up of 80 modules in a dependency graph ten deep. With dependencies listed before their
// dependants a module of depth d begins Init d + 1 frames after Prepare, so all are finished in frame
// P + 10; listed the other way round each level costs two frames (P + 19). The host's work per frame
// (the engine step of those frames: the module routines' dependency walks, the tracker, the
// components' updates) must stay under 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppManager.h"
#include "core/BaseAppModule.h"
#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "services/LoadingTracker.h"

using Corvanta::Core::Structure::BaseAppManager;
using Corvanta::Core::Structure::BaseAppModule;
using Corvanta::Core::Structure::IAppModule;

namespace {

constexpr int kLevels = 10;
constexpr int kPerLevel = 8;

class DummyModule : public BaseAppModule {
 public:
  explicit DummyModule(std::string name) : name_(std::move(name)) {}
  std::vector<IAppModule*> deps;
  std::vector<IAppModule*> dependencies() const override { return deps; }
  std::string ClassName() const override { return name_; }

 private:
  std::string name_;
};

struct Result {
  uint64_t prepareFrame = 0;
  uint64_t allFinishedFrame = 0;
  uint64_t loadingCompleteFrame = 0;
  double secondsInFinishingFrames = 0;
  uint64_t finishingFrames = 0;
  std::vector<double> frameSeconds;
  double idleSecondsPerFrame = 0;
  double maxFrameSeconds = 0;
};

Result RunStartUp(bool dependenciesFirst) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("AppManager");
  std::vector<std::vector<DummyModule*>> levels(kLevels);
  std::vector<std::pair<int, int>> order;
  for (int d = 0; d < kLevels; ++d)
    for (int i = 0; i < kPerLevel; ++i) order.emplace_back(d, i);
  if (!dependenciesFirst) std::reverse(order.begin(), order.end());
  // Create in list order, then wire: each module of depth d > 0 needs one to three of depth d - 1.
  std::vector<std::vector<DummyModule*>> byLevel(kLevels, std::vector<DummyModule*>(kPerLevel, nullptr));
  for (auto [d, i] : order) byLevel[d][i] = root->AddComponent<DummyModule>("M" + std::to_string(d) + "_" + std::to_string(i));
  for (int d = 1; d < kLevels; ++d)
    for (int i = 0; i < kPerLevel; ++i) {
      auto* m = byLevel[d][i];
      const int count = 1 + i % 3;
      for (int k = 0; k < count; ++k) m->deps.push_back(byLevel[d - 1][(i + k * 3) % kPerLevel]);
    }
  auto* tracker = root->AddComponent<Corvanta::Core::Trackers::LoadingTracker>();
  tracker->modulesLoadingConfig.Init(root->GetComponentsInChildren<IAppModule>());
  auto* host = root->AddComponent<BaseAppManager>();
  Result r;
  r.prepareFrame = engine.time().frameCount;
  const size_t total = BaseAppManager::modules().size();
  using Clock = std::chrono::steady_clock;
  while (host->FinishedCount() < total && engine.time().frameCount < 1000) {
    const auto t0 = Clock::now();
    engine.Step(1.0f / 60.0f);
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    r.secondsInFinishingFrames += dt;
    if (r.frameSeconds.size() < 32) r.frameSeconds.push_back(dt);
    if (dt > r.maxFrameSeconds) r.maxFrameSeconds = dt;
    ++r.finishingFrames;
  }
  r.allFinishedFrame = engine.time().frameCount;
  while (!tracker->LoadingComplete() && engine.time().frameCount < 1000) engine.Step(1.0f / 60.0f);
  r.loadingCompleteFrame = engine.time().frameCount;
  // The same object tree once everything has started, for the engine's own share of a frame.
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
  const auto t0 = Clock::now();
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  r.idleSecondsPerFrame = std::chrono::duration<double>(Clock::now() - t0).count() / 10;
  return r;
}

void Report(benchmark::State& state, bool dependenciesFirst) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  Tillbrook::Game::Preferences::Use(std::make_shared<Tillbrook::Game::MemoryPreferencesStore>());
  double seconds = 0, idle = 0;
  std::vector<double> maxima;
  uint64_t frames = 0, runs = 0;
  Result last;
  for (auto _ : state) {
    last = RunStartUp(dependenciesFirst);
    seconds += last.secondsInFinishingFrames;
    frames += last.finishingFrames;
    idle += last.idleSecondsPerFrame;
    maxima.push_back(last.maxFrameSeconds);
    ++runs;
    state.SetIterationTime(last.secondsInFinishingFrames);
  }
  state.counters["frames_to_all_finished"] = static_cast<double>(last.allFinishedFrame - last.prepareFrame);
  state.counters["frames_to_loading_complete"] = static_cast<double>(last.loadingCompleteFrame - last.prepareFrame);
  state.counters["us_per_frame"] = frames ? seconds / static_cast<double>(frames) * 1e6 : 0;
  // The median over the runs of each run's slowest frame (the first: every module's first look).
  std::sort(maxima.begin(), maxima.end());
  state.counters["slowest_frame_us"] = maxima.empty() ? 0 : maxima[maxima.size() / 2] * 1e6;
  state.counters["idle_us_per_frame"] = runs ? idle / static_cast<double>(runs) * 1e6 : 0;
  if (std::getenv("TB_BENCH_FRAMES"))
    for (double f : last.frameSeconds) std::fprintf(stderr, "frame %.2f us\n", f * 1e6);
}

}  // namespace

static void BM_StartUp80Modules10Deep_DependenciesFirst(benchmark::State& state) { Report(state, true); }
static void BM_StartUp80Modules10Deep_DependantsFirst(benchmark::State& state) { Report(state, false); }

BENCHMARK(BM_StartUp80Modules10Deep_DependenciesFirst)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp80Modules10Deep_DependantsFirst)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

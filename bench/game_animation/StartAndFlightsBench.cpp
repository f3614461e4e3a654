// Animation figures on the headless table, frame-stepped at 60 frames a second: the host's time per
// frame while a 60-card level's start sequence plays, and per frame while a flight of 50 items flies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "round/animation/FlyingPoints.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"

namespace {

using namespace Tillbrook::Game;
using Clock = std::chrono::steady_clock;

std::string LevelPath(int n) { return std::string(TB_SOURCE_DIR) + "/assets/levels/level_" + std::to_string(n) + ".json"; }

// The level start of a 60-card level, from the screen's set-up to the end of the start sequence:
// the time of the frames it takes, divided by their number.
void BM_LevelStart60PerFrame(benchmark::State& state) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  double seconds = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    Platform::Engine engine;
    RoundDriverOptions options;
    options.frameSeconds = 1.0f / 60;
    options.maxSettleFrames = 6000;
    options.animationMode = CardAnimationMode::Real;  // the moves as the game ships them
    RoundDriver driver(options);
    if (!driver.LoadLevelFile(LevelPath(16))) {
      state.SkipWithError("level 16 did not load");
      return;
    }
    const uint64_t before = engine.time().frameCount;
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(driver.Start());
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    frames += engine.time().frameCount - before;
  }
  state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
  state.counters["us_per_frame"] = benchmark::Counter(frames ? seconds * 1e6 / double(frames) : 0);
}
BENCHMARK(BM_LevelStart60PerFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

class HostComponent : public Platform::Component {};

// One frame of the engine while a flight of 50 items is in the air (the items emitted, pulled to
// the target and checked against its trigger).
void BM_FlyingPoints50PerFrame(benchmark::State& state) {
  Platform::Engine engine;
  auto object = Platform::SceneObject::Create("host");
  auto host = HostOf(object->AddComponent<HostComponent>());
  FlyingPointsViews views;
  double seconds = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    auto* view = views.CreateView("FlyingStars", object.get());
    BaseFlyingPointsAnimation::Data data;
    data.worldDropPosition = {0, -3, 0};
    data.worldTargetPosition = {-2, 4, 0};
    auto flight = std::make_shared<FlyingStarsAnimation>(data, 50, Platform::SceneObject::HandleOf(view), host, false);
    flight->Start();
    for (int f = 0; f < 600 && !flight->Completed(); ++f) {
      const auto t0 = Clock::now();
      engine.Step(1.0f / 60);
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
      ++frames;
    }
    flight->Destroy();
  }
  state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
  state.counters["us_per_frame"] = benchmark::Counter(frames ? seconds * 1e6 / double(frames) : 0);
}
BENCHMARK(BM_FlyingPoints50PerFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

// The frame step must leave the game most of a 16 ms frame: 1,000 active objects and 100 waiting
// routines in under 50 µs.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

// The update is a single addition, so the measured time is nearly all the engine's own work of
// reaching the component.
struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

Routine Waiting(int& counter) {
  for (;;) {
    // At 1/60 s a step this wait lasts some 60,000 steps, so nearly every measured frame finds the
    // routine still asleep.
    co_await Seconds{1000.0f};
    ++counter;
  }
}

Routine EveryFrame(int& counter) {
  for (;;) {
    co_await NextFrame{};
    ++counter;
  }
}

}  // namespace

static void BM_FrameStep_1000Objects_100Routines(benchmark::State& state) {
  Engine engine;
  // Holds the objects for the whole run; without these pointers nothing here would own them.
  std::vector<std::shared_ptr<SceneObject>> objects;
  for (int i = 0; i < 1000; ++i) {
    auto o = SceneObject::Create("o" + std::to_string(i));
    o->AddComponent<Spinner>();
    objects.push_back(o);
  }
  // Declared before the host, so it is destroyed after it: the routines keep a reference to it.
  int counter = 0;
  RoutineHost host;
  for (int i = 0; i < 100; ++i) host.Start(Waiting(counter));
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameStep_1000Objects_100Routines)->Unit(benchmark::kMicrosecond);

static void BM_Routines_100ResumedEveryFrame(benchmark::State& state) {
  Engine engine;
  int counter = 0;
  RoutineHost host;
  for (int i = 0; i < 100; ++i) host.Start(EveryFrame(counter));
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Routines_100ResumedEveryFrame)->Unit(benchmark::kMicrosecond);

static void BM_RoutineStartAndFinish(benchmark::State& state) {
  Engine engine;
  RoutineHost host;
  int counter = 0;
  for (auto _ : state) {
    auto h = host.Start(EveryFrame(counter));
    // The routine loops for ever, so Stop is what ends it. The engine is never stepped here, which
    // leaves only the cost of starting and stopping.
    h.Stop();
  }
}
BENCHMARK(BM_RoutineStartAndFinish);

static void BM_EventInvoke_10Handlers(benchmark::State& state) {
  Event<int> e;
  int sum = 0;
  // Each handler adds the argument to the shared sum, so one Invoke(1) raises it by 10; the sum is
  // handed to DoNotOptimize to keep that work from being removed.
  for (int i = 0; i < 10; ++i) e.Add([&sum](int v) { sum += v; });
  for (auto _ : state) e.Invoke(1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventInvoke_10Handlers);

BENCHMARK_MAIN();

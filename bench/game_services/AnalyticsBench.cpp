// Events through the analytics pipeline: what a send costs the frame (the table's filtering, the
// record's copy and the hand-over to a worker), and how many events a second reach the cache files
// (serialization on the workers, gzip and the whole-file writes on the main thread).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "services/analytics/BackendAnalyticsAdapter.h"

namespace {
namespace fs = std::filesystem;
using namespace Corvanta::Analytics;

constexpr const char* kTable =
    "eventType,eventName,lm_name,lm_fields,lm_values\n"
    "level,levelStart,>,level,\n,,,retry,\n,,,price,\n,,,mechanics,\n,,,from,\n,,,bet,\n";

HACustomEvent LevelStart(int32_t level) {
  HACustomEvent e("levelStart");
  e.AddParams("level", level);
  e.AddParams("retry", AnalyticsValue(false));
  e.AddParams("price", 250);
  e.AddParams("mechanics", AnalyticsJson::List({"bomb", "bee", "doorAndKey"}));
  e.AddParams("from", "map");
  e.AddParams("bet", 2);
  return e;
}

struct Rig {
  Platform::Engine engine;
  fs::path folder = fs::temp_directory_path() / ("tb_analytics_bench_" + std::to_string(getpid()));
  HalvernAnalyticsService service;
  std::shared_ptr<LMAnalyticsAdapter> adapter = std::make_shared<LMAnalyticsAdapter>();
  Rig() {
    fs::remove_all(folder);
    HalvernBackendAnalyticsAdapter::Services s;
    s.dataFolder = folder;
    s.appVersion = "1.0.0";
    LogsCache::Limits unlimited;
    unlimited.maxFiles = 1u << 30;
    unlimited.maxBytes = 1ull << 40;
    s.limits = unlimited;
    adapter->SetServices(std::move(s));
    adapter->SetGameFields([] {
      GameFields f;
      f.sessionId = "8d9c1f8e-3f5b-4c1e-9a57-0d6f8f6c2b11";
      f.sessionIndex = 3;
      return f;
    });
    service.AddListener(adapter);
    HalvernAnalyticsConfig config;
    HalvernAnalyticsCsvParser::Parse(kTable, config, false);
    Platform::RoutineHost host;
    auto h = host.Start(service.Init(config, nullptr));
    while (h.IsRunning()) engine.Step(1.0f / 60);
  }
  ~Rig() { fs::remove_all(folder); }
  void Drain() {
    while (adapter->pendingRecords() > 0) engine.Step(0);
  }
};

// The frame's share: Send returns once the record is on its way to a worker.
void BM_SendOnTheMainThread(benchmark::State& state) {
  Rig rig;
  const HACustomEvent e = LevelStart(12);
  int64_t n = 0;
  for (auto _ : state) {
    rig.service.Send(e);
    if (++n % 1000 == 0) {
      state.PauseTiming();
      rig.Drain();
      state.ResumeTiming();
    }
  }
  rig.Drain();
  state.SetItemsProcessed(state.iterations());
}
// A fixed count: the drains between batches are paused, and an open count grows until the paused
// drains take minutes.
BENCHMARK(BM_SendOnTheMainThread)->Iterations(100000);

// Sent and written: a batch of events until every one is a line of a cache file.
void BM_EventsIntoTheCacheFiles(benchmark::State& state) {
  Rig rig;
  const HACustomEvent e = LevelStart(12);
  const int64_t batch = state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < batch; ++i) rig.service.Send(e);
    rig.Drain();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_EventsIntoTheCacheFiles)->Arg(10)->Arg(100)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();

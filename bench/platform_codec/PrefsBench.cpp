// Preference writes, each committed before it returns, on a real file in the temporary folder.
// Besides the mean, each benchmark reports the median and the 99th percentile of single calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "BenchData.h"
#include "platform/storage/Prefs.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "tillbrook-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    prefs_ = std::move(*Prefs::Open(dir_ / "prefs.db"));
  }
  ~TempStore() {
    prefs_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Prefs& prefs() { return *prefs_; }

 private:
  fs::path dir_;
  std::unique_ptr<Prefs> prefs_;
};

// Times each call of `op` and reports the median and p99 in microseconds.
template <class Op>
void RunTimed(benchmark::State& state, Op&& op) {
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    op();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore store;
  int i = 0;
  RunTimed(state, [&] { benchmark::DoNotOptimize(store.prefs().SetInt("launch_number", ++i)); });
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetIntNewKeys(benchmark::State& state) {
  TempStore store;
  int i = 0;
  RunTimed(state, [&] {
    ++i;
    benchmark::DoNotOptimize(store.prefs().SetInt("UserGlades" + std::to_string(i), i));
  });
}
BENCHMARK(BM_PrefsSetIntNewKeys)->Unit(benchmark::kMicrosecond);

// The profile record: a text of some 30 KB rewritten on every change.
void BM_PrefsSetProfileString(benchmark::State& state) {
  TempStore store;
  std::string profile = Bench::RecordJson(30 << 10);
  RunTimed(state, [&] {
    profile[20] = static_cast<char>('0' + state.iterations() % 10);
    benchmark::DoNotOptimize(store.prefs().SetString("UserProfile1", profile));
  });
}
BENCHMARK(BM_PrefsSetProfileString)->Unit(benchmark::kMicrosecond);

// A set followed by Save(), which syncs the log and the main file to disk.
void BM_PrefsSetIntAndSave(benchmark::State& state) {
  TempStore store;
  int i = 0;
  RunTimed(state, [&] {
    store.prefs().SetInt("launch_number", ++i);
    benchmark::DoNotOptimize(store.prefs().Save());
  });
}
BENCHMARK(BM_PrefsSetIntAndSave)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetProfileString(benchmark::State& state) {
  TempStore store;
  store.prefs().SetString("UserProfile1", Bench::RecordJson(30 << 10));
  RunTimed(state, [&] { benchmark::DoNotOptimize(store.prefs().GetString("UserProfile1")); });
}
BENCHMARK(BM_PrefsGetProfileString)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Platform

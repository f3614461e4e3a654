// Cold start-up of the game to its first screen, headless and offline: the first scene with every
// module, the bundles of the packaged data, the player's storages, the scene load of the map and its
// set-up. Frames are stepped back to back (no frame pacing), so the time is the work of start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/StartGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

void BM_ColdStartToFirstScreen(benchmark::State& state) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  const fs::path dataDir = fs::temp_directory_path() / ("tillbrook-bench-" + std::to_string(std::random_device{}()));
  int64_t frames = 0;
  for (auto _ : state) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto prefs = Platform::Prefs::Open(dataDir / "prefs.sqlite");
    Platform::Engine engine;
    Tillbrook::Game::GameStartOptions options;
    options.headless = true;
    options.printStartUp = false;
    options.openDisplay = true;  // the null renderer collects every frame, as the game does
    options.assetsDir = TB_PACKAGED_DATA_DIR;
    options.dataDir = dataDir.string();
    options.prefs = prefs ? prefs->get() : nullptr;
    auto game = Tillbrook::Game::StartGame(engine, options);
    if (!game) {
      state.SkipWithError("the first scene could not be built");
      break;
    }
    int f = 0;
    while (!game->IsFirstScreenActive() && f < 60 * 60) {
      engine.Step(1.0f / 60.0f);
      ++f;
    }
    frames = f;
    if (!game->IsFirstScreenActive()) {
      state.SkipWithError("the first screen never came");
      break;
    }
    game.reset();
  }
  state.counters["frames"] = static_cast<double>(frames);
  fs::remove_all(dataDir);
}
BENCHMARK(BM_ColdStartToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

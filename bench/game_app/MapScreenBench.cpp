// The map screen of the started game, drawn offscreen at the size its window opens at: how long the
// way back from a round takes to build the map screen and draw its first frame, and what one frame
// costs while the finger drags the map. The game runs headless and offline from the packaged data,
// played by the game's own bot through its input; frames are stepped back to back, and only the
// engine steps are timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/GameLaunch.h"
#include "app/GamePlayer.h"
#include "app/StartGame.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Input.h"

namespace {

namespace fs = std::filesystem;
using Tillbrook::Game::GamePlayer;
using Clock = std::chrono::steady_clock;

constexpr int kMaxFrames = 60 * 60 * 5;

struct StartedGame {
  fs::path dataDir;
  Platform::Engine engine;
  std::unique_ptr<Platform::Prefs> prefs;
  std::unique_ptr<Tillbrook::Game::GameSession> session;
  std::unique_ptr<GamePlayer> player;
  std::unique_ptr<Platform::OffscreenRenderer> renderer;
  Platform::Subscription render;

  StartedGame() : dataDir(fs::temp_directory_path() / ("tillbrook-mapbench-" + std::to_string(std::random_device{}()))) {
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    fs::create_directories(dataDir);
    auto opened = Platform::Prefs::Open(dataDir / "prefs.sqlite");
    if (opened) prefs = std::move(*opened);
    // Launched as the game launches itself, with the card looks of a game whose frames are seen.
    Tillbrook::Game::GameLaunchOptions launch;
    launch.looksShown = true;
    Tillbrook::Game::GameStartOptions& options = launch.start;
    options.headless = true;
    options.printStartUp = false;
    options.openDisplay = false;  // as tillbrook --headless: the offscreen renderer below draws every frame
    options.assetsDir = TB_PACKAGED_DATA_DIR;
    options.dataDir = dataDir.string();
    options.prefs = prefs.get();
    // Drawn at the size the game's window opens at.
    engine.SetScreenSize(options.window.width, options.window.height);
    session = Tillbrook::Game::LaunchGame(engine, launch);
    if (!session) return;
    player = std::make_unique<GamePlayer>(engine);
    renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    if (renderer) render = engine.renderPhase.Subscribe([this] { renderer->RenderFrame(engine); });
  }
  ~StartedGame() {
    render = {};
    player.reset();
    session.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  bool ok() const { return session && player && renderer; }

  bool MapReady() const {
    auto* map = player->Map();
    return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked();
  }

  // The bot plays on (rounds, dialogs, the play button) until the map waits for the player.
  bool PlayUntilTheMapWaits() {
    for (int f = 0; f < kMaxFrames; ++f) {
      if (MapReady() && !player->TopDialog()) return true;
      player->PlayStep();
      player->Step();
    }
    return false;
  }

  // From the map into the next round, until it waits for the first tap.
  bool PlayIntoARound() {
    for (int f = 0; f < kMaxFrames; ++f) {
      if (player->Round() && player->RoundWaitsForPlayer()) return true;
      player->PlayStep();
      player->Step();
    }
    return false;
  }

  double TimedStep() {
    const auto t0 = Clock::now();
    player->Step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
};

// One game for the whole run: a game started twice in one process would share the first one's
// leftovers, and each benchmark may be called more than once. main owns it and ends it before it
// returns: ended among the program's static objects at exit, after the ones its teardown still
// uses, it would crash or hang there.
StartedGame* g_game = nullptr;
StartedGame& TheGame() {
  if (!g_game) std::abort();
  return *g_game;
}

// One round played by the bot, then timed: the frames from the one that left the round's screen to
// the first frame drawn of the built map screen. The round's own frames and dialogs are not timed.
void BM_MapScreenBuiltAndFirstFrameDrawn(benchmark::State& state) {
  StartedGame& game = TheGame();
  if (!game.ok() || !game.PlayUntilTheMapWaits()) {
    state.SkipWithError("the started game never showed the map");
    return;
  }
  int64_t frames = 0;
  double slowest = 0, firstFrame = 0;
  for (auto _ : state) {
    if (!game.PlayIntoARound()) {
      state.SkipWithError("the play button never led into a round");
      return;
    }
    // Played untimed while the round's screen lasts; timed from the step that leaves it.
    double seconds = 0;
    int64_t counted = 0;
    int f = 0;
    for (; f < kMaxFrames && game.player->Round(); ++f) {
      game.player->PlayStep();
      if (!game.player->Round()) break;
      const double step = game.TimedStep();
      if (!game.player->Round()) {
        seconds = step;
        slowest = std::max(slowest, step);
        counted = 1;
      }
    }
    // Every step until the map screen stands, and the one that draws its first frame.
    for (; f < kMaxFrames && !(game.player->Map() && game.player->Map()->Initialized()); ++f, ++counted) {
      const double step = game.TimedStep();
      seconds += step;
      slowest = std::max(slowest, step);
    }
    const double first = game.TimedStep();
    seconds += first;
    firstFrame = first;
    frames = counted + 1;
    state.SetIterationTime(seconds);
    if (!game.PlayUntilTheMapWaits()) {
      state.SkipWithError("the map never waited for the player after the round");
      return;
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["slowest_step_ms"] = slowest * 1000;
  state.counters["first_frame_ms"] = firstFrame * 1000;
  state.counters["graphics"] = static_cast<double>(game.renderer->stats().graphics);
}
BENCHMARK(BM_MapScreenBuiltAndFirstFrameDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One frame while the finger drags the map back and forth across the screen. A window reports the
// pointer in whole pixels, so the map moves by whole pixels (Arg 1); a finger between pixels (a
// touch screen's, or the glide after a swipe) moves it by fractions (Arg 0).
void BM_MapScrollingFrame(benchmark::State& state) {
  StartedGame& game = TheGame();
  if (!game.ok() || !game.PlayUntilTheMapWaits()) {
    state.SkipWithError("the started game never showed the map");
    return;
  }
  auto& input = Platform::Input::Current();
  const bool wholePixels = state.range(0) != 0;
  const float w = static_cast<float>(game.engine.screenWidth()), h = static_cast<float>(game.engine.screenHeight());
  float x = w * 0.8f, dx = -w * 0.02f;
  if (wholePixels) {
    x = std::round(x);
    dx = std::round(dx);
  }
  input.PointerDown(Platform::Input::kMousePointer, {x, h * 0.5f});
  game.player->Step();
  int64_t painted = 0, frames = 0;
  for (auto _ : state) {
    x += dx;
    if (x < w * 0.2f || x > w * 0.8f) dx = -dx;
    input.PointerMove(Platform::Input::kMousePointer, {x, h * 0.5f});
    game.player->Step();
    painted += game.renderer->lastPaintedPixels();
    ++frames;
  }
  input.PointerUp(Platform::Input::kMousePointer, {x, h * 0.5f});
  game.player->Step();
  state.counters["graphics"] = static_cast<double>(game.renderer->stats().graphics);
  state.counters["texts"] = static_cast<double>(game.renderer->stats().texts);
  state.counters["painted_share"] = frames ? static_cast<double>(painted) / static_cast<double>(frames) / (w * h) : 0;
}
BENCHMARK(BM_MapScrollingFrame)->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    auto game = std::make_unique<StartedGame>();
    g_game = game.get();
    benchmark::RunSpecifiedBenchmarks();
    g_game = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}

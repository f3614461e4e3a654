// Frames of a 60-card round while its level deals in with the real card moves (the bundled clips
// on the frame clock): drawn offscreen with the card looks, and without drawing (the queues, clips,
// tweens and the round's own per-frame work alone). Each iteration plays one deal-in; its time is
// the mean of its frames, measured from one frame's start to the next.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "round/animation/CardAnimationAssets.h"
#include "round/animation/CardClips.h"
#include "round/table/CardView.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"

namespace {

using namespace Tillbrook::Game;
using Clock = std::chrono::steady_clock;

std::string Text(const std::string& path) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool LoadClips() {
  CardAnimationClips asset;
  return asset.LoadFromJson(Json::parse(Text("/assets/bundles/main/GameConfigs/CardAnimationClips.json"), nullptr, false)) &&
         asset.Apply();
}

void DealInFrames(benchmark::State& state, bool drawn) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  if (!LoadClips()) {
    state.SkipWithError("the bundled card clips did not load");
    return;
  }
  const std::string level = Text("/assets/levels/level_16.json");
  constexpr int kWidth = 540, kHeight = 960;
  Platform::Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  CardViewLayer::SetLooksShown(drawn);
  std::unique_ptr<Platform::OffscreenRenderer> renderer;
  Platform::Subscription render;
  if (drawn) {
    renderer = Platform::OffscreenRenderer::Create(kWidth, kHeight);
    render = engine.renderPhase.Subscribe([&] { renderer->RenderFrame(engine); });
  }
  int64_t frames = 0, cards = 0;
  for (auto _ : state) {
    RoundDriverOptions options;
    options.animationMode = CardAnimationMode::Real;
    options.frameSeconds = 1.0f / 60.0f;
    options.maxSettleFrames = 60 * 60;
    RoundDriver driver(options);
    driver.LoadLevelText(level, "level_16");
    // From one frame's start to the next, while the deal-in runs.
    double seconds = 0;
    int64_t dealFrames = 0;
    Clock::time_point last{};
    bool counting = false;
    auto tick = driver.frameEvent().Add([&] {
      const auto now = Clock::now();
      GameScreen* s = driver.screen();
      const bool dealing = s && s->IsInitialized() && s->IsAnimating();
      if (counting) {
        seconds += std::chrono::duration<double>(now - last).count();
        ++dealFrames;
      }
      counting = dealing;
      last = now;
    });
    driver.Start();
    driver.frameEvent().Remove(tick);
    if (dealFrames == 0) {
      state.SkipWithError("the deal-in ran no frames");
      break;
    }
    state.SetIterationTime(seconds / static_cast<double>(dealFrames));
    frames += dealFrames;
    cards = static_cast<int64_t>(driver.Table().field.size() + driver.Table().deck.size());
  }
  state.counters["frames/deal-in"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["cards"] = static_cast<double>(cards);
  render = {};
  CardViewLayer::SetLooksShown(false);
  CardClips::Reset();
}

void BM_DealInFrameDrawnOffscreen(benchmark::State& state) { DealInFrames(state, true); }
BENCHMARK(BM_DealInFrameDrawnOffscreen)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_DealInFrameWithoutDrawing(benchmark::State& state) { DealInFrames(state, false); }
BENCHMARK(BM_DealInFrameWithoutDrawing)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

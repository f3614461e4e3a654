// The status dialog's strip over 500 levels: a card each (a plate, a numeral, a reward text, a gauge),
// scrolled for 120 frames. The cost of one frame of logic (the scroll, the engine's step with the
// recycling of the cards that scroll in and out) and of the draw list too, with the number of card
// views the strip made.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/components/AnimatedList.h"

namespace {

using namespace Platform;
using Tillbrook::Game::AnimatedHorizontalList;

constexpr int kLevels = 500;
constexpr int kFrames = 120;
constexpr float kCard = 220;

std::shared_ptr<SceneObject> Ui(const std::string& name, SceneObject* parent, Vector2 size) {
  auto o = SceneObject::Create(name, parent);
  o->AddComponent<RectTransform>()->SetSizeDelta(size);
  return o;
}

struct Strip {
  Engine engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("canvas");
  AnimatedHorizontalList* strip = nullptr;
  DrawList list;
  Strip() {
    engine.SetScreenSize(1080, 1920);
    root->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    strip = AnimatedHorizontalList::Create(root.get(), {940, 400});
    strip->Init(
        [](SceneObject& content) {
          auto card = Ui("card", &content, {kCard, 380});
          auto plate = Ui("plate", card.get(), {200, 360});
          plate->AddComponent<Image>()->SetShape(SpriteShape::RoundedRectangle);
          for (const char* part : {"numeral", "reward", "gauge"}) Ui(part, plate.get(), {190, 60})->AddComponent<TextLabel>();
          return card;
        },
        [](int index, SceneObject& card) {
          const auto labels = card.GetComponentsInChildren<TextLabel>();
          if (labels.size() < 3) return;
          labels[0]->SetText(std::to_string(index % 10 + 1));
          labels[1]->SetText(std::to_string(200 + 20 * index) + " coins");
          labels[2]->SetText(std::to_string(index) + " XP / 120XP");
        });
    strip->ResetItems(std::vector<float>(kLevels, kCard));
    engine.Step(1.0f / 60);
    SceneCollector::Collect(engine, 1080, 1920, list);
  }
  void Frame(float dx, bool draw) {
    strip->scroll()->MoveContent({-dx, 0});
    engine.Step(1.0f / 60);
    if (draw) SceneCollector::Collect(engine, 1080, 1920, list);
  }
};

void Scroll(benchmark::State& state, bool draw) {
  Strip s;
  for (auto _ : state) {
    // 120 frames at 60 px a frame, then back to the start, so every run sees the same cards.
    for (int f = 0; f < kFrames; ++f) s.Frame(60, draw);
    state.PauseTiming();
    s.strip->ScrollTo(0);
    s.Frame(0, draw);
    state.ResumeTiming();
  }
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(kFrames),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["card_views"] = static_cast<double>(s.strip->CreatedViews());
}

void BM_StatusStrip500Levels120FramesLogic(benchmark::State& state) { Scroll(state, false); }
void BM_StatusStrip500Levels120FramesWithDrawList(benchmark::State& state) { Scroll(state, true); }

BENCHMARK(BM_StatusStrip500Levels120FramesLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusStrip500Levels120FramesWithDrawList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

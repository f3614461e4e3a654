// A long list of mixed items (rows with a background, an icon and a label; buttons; headers), each
// item on its own canvas, scrolled for 120 frames: the cost of one frame (scroll, engine step, draw
// list collection) with the off-screen items culled and without.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/ScrollLists.h"

namespace {

using namespace Platform;
using Tillbrook::Game::SlotsScroll;

constexpr int kItems = 500;
constexpr int kFrames = 120;
constexpr float kRow = 110;

std::shared_ptr<SceneObject> Ui(const std::string& name, SceneObject* parent, Vector2 size) {
  auto o = SceneObject::Create(name, parent);
  o->AddComponent<RectTransform>()->SetSizeDelta(size);
  return o;
}

struct LongList {
  Engine engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("canvas");
  SlotsScroll* scroll = nullptr;
  RectTransform* content = nullptr;
  DrawList list;
  explicit LongList(bool cull) {
    engine.SetScreenSize(540, 960);
    root->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    auto view = Ui("view", root.get(), {540, 960});
    view->GetComponent<RectTransform>()->StretchToParent();
    view->AddComponent<RectMask>();
    auto c = Ui("content", view.get(), {540, kItems * kRow});
    content = c->GetComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, kItems * kRow});
    for (int i = 0; i < kItems; ++i) {
      auto item = Ui("item", c.get(), {500, kRow - 10});
      auto* rt = item->GetComponent<RectTransform>();
      rt->SetAnchors({0.5f, 1}, {0.5f, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetAnchoredPosition({0, -i * kRow});
      item->AddComponent<Canvas>();
      auto* bg = item->AddComponent<Image>();
      bg->SetShape(SpriteShape::RoundedRectangle);
      bg->SetCornerRadius(16);
      bg->SetColor({0.97f, 0.93f, 0.82f, 1});
      switch (i % 3) {
        case 0: {  // a row: icon and label
          auto icon = Ui("icon", item.get(), {70, 70});
          icon->GetComponent<RectTransform>()->SetAnchoredPosition({-190, 0});
          icon->AddComponent<Image>()->SetShape(SpriteShape::Ellipse);
          auto label = Ui("label", item.get(), {300, 60});
          label->AddComponent<TextLabel>()->SetText("Player " + std::to_string(i));
          break;
        }
        case 1: {  // a button
          auto b = Ui("button", item.get(), {200, 70});
          b->AddComponent<Image>()->SetColor({0.27f, 0.62f, 0.25f, 1});
          b->AddComponent<Button>()->SetAction("Buy_" + std::to_string(i));
          auto label = Ui("label", b.get(), {180, 50});
          label->AddComponent<TextLabel>()->SetText("Buy");
          break;
        }
        default: {  // a header with a faded group
          item->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
          auto label = Ui("label", item.get(), {460, 60});
          label->AddComponent<TextLabel>()->SetText("Section " + std::to_string(i / 3));
          break;
        }
      }
    }
    scroll = view->AddComponent<SlotsScroll>();
    scroll->SetContent(content);
    scroll->inertia = false;
    scroll->CollectChildren();
    engine.Step(1.0f / 60);
    if (cull) scroll->Init(nullptr);
    SceneCollector::Collect(engine, 540, 960, list);  // texts laid out once
  }
  void Frame(float dy) {
    scroll->MoveContent({0, dy});
    engine.Step(1.0f / 60);
    SceneCollector::Collect(engine, 540, 960, list);
  }
};

void Scroll(benchmark::State& state, bool cull) {
  LongList l(cull);
  for (auto _ : state) {
    // 120 frames down the list at 40 px a frame, then back, so every run sees the same rows.
    for (int f = 0; f < kFrames; ++f) l.Frame(40);
    state.PauseTiming();
    l.content->SetAnchoredPosition({0, 0});
    l.Frame(0);
    state.ResumeTiming();
  }
  // Seconds of one frame (the iteration's time over its 120 frames).
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(kFrames),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["items_drawn"] = static_cast<double>(l.list.items.size());
}

void BM_ScrollList500Items120FramesCulled(benchmark::State& state) { Scroll(state, true); }
void BM_ScrollList500Items120FramesUnculled(benchmark::State& state) { Scroll(state, false); }

BENCHMARK(BM_ScrollList500Items120FramesCulled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollList500Items120FramesUnculled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

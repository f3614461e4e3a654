// Frame costs of the presentation layer: drawing a busy screen offscreen, running tweens, playing
// clips.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tween.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace {

using namespace Platform;

// 200 sprites (card bodies and their marks) and 60 labels on a 540 x 960 screen, as a round shows.
struct BusyScreen {
  // Declared before the objects, so it exists before the first is created and outlives the last.
  Engine engine;
  std::vector<std::shared_ptr<SceneObject>> roots;
  BusyScreen() {
    engine.SetScreenSize(540, 960);
    auto cam = SceneObject::Create("camera");
    cam->AddComponent<Camera>()->SetOrthographicSize(5.4f);
    cam->transform().SetLocalPosition({0, 0, -40});
    roots.push_back(cam);
    for (int i = 0; i < 60; ++i) {
      auto card = SceneObject::Create("card");
      // Neighbouring cards overlap, being 0.7 wide but 0.55 apart, so each gets its own order.
      // Within a card the mark (1) and the label (2) are ordered above the body.
      card->AddComponent<SortingGroup>()->SetSortingOrder(i);
      // Ten cards a row, six rows; i / 10 is an integer division. Card 37 is in column 7, row 3,
      // at x = -2.5 + 3.85 = 1.35 and y = 3.5 - 3.6 = -0.1.
      card->transform().SetLocalPosition({-2.5f + (i % 10) * 0.55f, 3.5f - (i / 10) * 1.2f, 0});
      // Tilts each card by a repeatable angle from -10 to 9 degrees: card 0 gets -10 and card 3
      // gets 21 % 20 - 10 = -9. The scene thus has turned shapes and texts, yet is the same on
      // every run.
      card->transform().SetLocalEulerAngles({0, 0, static_cast<float>((i * 7) % 20) - 10});
      auto* body = card->AddComponent<SpriteRenderer>();
      body->SetShape(SpriteShape::RoundedRectangle);
      body->SetCornerRadius(0.06f);
      body->SetSize({0.7f, 1.0f});
      body->SetOutline(0.01f, {0.5f, 0.5f, 0.5f, 1});
      auto mark = SceneObject::Create("mark", card.get());
      auto* m = mark->AddComponent<SpriteRenderer>();
      m->SetShape(SpriteShape::Ellipse);
      m->SetSize({0.3f, 0.3f});
      m->SetColor({0.8f, 0.1f, 0.1f, 1});
      m->SetSortingOrder(1);
      auto label = SceneObject::Create("rank", card.get());
      label->transform().SetLocalPosition({-0.22f, 0.38f, 0});
      auto* l = label->AddComponent<TextLabel>();
      l->SetText(std::to_string(1 + i % 13));
      l->SetFontSize(0.18f);
      l->SetSize({0.3f, 0.22f});
      l->SetColor({0.1f, 0.1f, 0.1f, 1});
      l->SetSortingOrder(2);
      // Only the card is kept here; the mark and the label were created as its children. Bodies,
      // marks and the 80 tiles below make up the 200 sprites.
      roots.push_back(card);
    }
    // 80 more sprites: a plain background and a field of square tiles.
    for (int i = 0; i < 80; ++i) {
      auto tile = SceneObject::Create("tile");
      auto* s = tile->AddComponent<SpriteRenderer>();
      s->SetSize({0.5f, 0.5f});
      s->SetColor({0.2f, 0.5f, 0.3f, 1});
      // Below the card orders, which start at 0, so the tiles lie behind the cards.
      s->SetSortingOrder(-1);
      tile->transform().SetLocalPosition({-2.5f + (i % 10) * 0.55f, -2.0f - (i / 10) * 0.4f, 1});
      roots.push_back(tile);
    }
  }
};

void BM_OffscreenFrame200Sprites60Labels(benchmark::State& state) {
  BusyScreen screen;
  auto r = OffscreenRenderer::Create(540, 960);
  r->RenderFrame(screen.engine);  // texts rendered once; later frames draw them from the cache
  for (auto _ : state) r->RenderFrame(screen.engine);
  state.counters["graphics"] = static_cast<double>(r->stats().graphics);
  state.counters["texts"] = static_cast<double>(r->stats().texts);
}
BENCHMARK(BM_OffscreenFrame200Sprites60Labels)->Unit(benchmark::kMicrosecond);

void BM_CollectFrame200Sprites60Labels(benchmark::State& state) {
  BusyScreen screen;
  // One list serves all the frames, so the loop does not time the making of a new list object for
  // each.
  DrawList list;
  for (auto _ : state) {
    SceneCollector::Collect(screen.engine, 540, 960, list);
    benchmark::DoNotOptimize(list.items.data());
  }
}
BENCHMARK(BM_CollectFrame200Sprites60Labels)->Unit(benchmark::kMicrosecond);

void BM_Frame1000RunningTweens(benchmark::State& state) {
  Engine engine;
  // Sized once and never resized: the tweens hold raw pointers to the elements, and a reallocation
  // would leave them dangling.
  std::vector<float> values(1000);
  auto o = SceneObject::Create("target");
  for (size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    // Both kinds are meant to outlast the measurement, so the load stays at 1000. The even ones
    // take a million seconds, 60 million steps of 1/60 s; the odd ones last two seconds but go
    // back and forth without end, and are also tied to a target object.
    if (i % 2 == 0)
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 1e6f).SetEase(Ease::OutQuad);
    else
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 2.0f).SetLoops(-1, LoopType::Yoyo).SetTarget(o->handle());
  }
  // One step ahead of the timing keeps the tweens' first update out of the figure.
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  // Read while the engine is still alive, to show how many tweens were really running at the end.
  state.counters["tweens"] = static_cast<double>(TweenSettings::ActiveCount());
}
BENCHMARK(BM_Frame1000RunningTweens)->Unit(benchmark::kMicrosecond);

void BM_Frame100ClipPlayers(benchmark::State& state) {
  Engine engine;
  std::string error;
  // Parsed once and given to all 100 players, so no parsing is timed. The clip loops each second,
  // with two events and three curves on one child.
  auto clip = ClipAsset::FromJson(R"({"name": "Fly", "length": 1.0, "wrap": "loop",
      "events": [{"time": 0.25, "function": "Mark"}, {"time": 0.75, "function": "Mark"}],
      "curves": [{"path": "Holder", "component": "Transform", "property": "localPosition.x", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                 {"path": "Holder", "component": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
                 {"path": "Holder", "component": "Transform", "property": "localScale.x", "interpolation": "smooth",
                  "keys": [[0, 1], [0.5, 1.2], [1, 1]]}]})",
                                  &error);
  std::vector<std::shared_ptr<SceneObject>> keep;
  int marks = 0;
  for (int i = 0; i < 100; ++i) {
    auto o = SceneObject::Create("view");
    // The name must match the path in the clip's curves, which is how they refer to the object
    // they move.
    SceneObject::Create("Holder", o.get());
    auto* p = o->AddComponent<ClipPlayer>();
    // Gives each player its own place in the one-second clip, from 0 to 0.99, so they do not all
    // reach a key or an event together. With two events a second each, 100 players fire about 200
    // / 60 = 3.3 events a frame.
    p->AddClip(clip)->SetTime(static_cast<float>(i) / 100.0f);
    p->eventFired.Add([&marks](const ClipEvent&, ClipState&) { ++marks; });
    p->Play("Fly");
    keep.push_back(o);
  }
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  benchmark::DoNotOptimize(marks);
}
BENCHMARK(BM_Frame100ClipPlayers)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  // With no objects, tweens or clips, this is the floor to compare the other frame times with.
  for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

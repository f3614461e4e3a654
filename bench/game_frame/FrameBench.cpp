// Frame figures of what the player sees: a dealt round with its card looks, two screens of cards
// (a screen switch holds both), and a map-sized scene of 500 objects. Each frame is one engine step
// with the offscreen renderer drawing in the render phase, as the game's loop runs it; "Moving"
// variants move one card per frame, so that the draw list has something to update.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "round/table/CardView.h"
#include "round/table/GameScreen.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace {

using namespace Tillbrook::Game;

// Instruction counts, which a loaded machine does not change: under
//   valgrind --tool=callgrind --collect-atstart=no bench_game_frame --benchmark_filter=NAME
// only the frames of the timed loops are counted (not the scenes' set-up), and the frames counted
// are printed at the end, so that instructions per frame = the total Ir / those frames.
struct CountedFrames {
  benchmark::State& state;
  // The run starts with collection off, so the first toggle turns it on and the one in the
  // destructor turns it off again. Declare this after the scene: the set-up is then over before
  // counting starts, and the scene is torn down after counting ends.
  explicit CountedFrames(benchmark::State& s) : state(s) { Toggle(); }
  ~CountedFrames() {
    Toggle();
    // The benchmark library calls a function several times while it looks for a fitting iteration
    // count. Collection is on in each of those calls, so their frames are summed too, or the
    // division would give too many instructions per frame.
    total += state.iterations();
  }
  static void Toggle() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    // Without the Valgrind header this macro is undefined and the function is empty, so the
    // benchmarks still build and run for plain timing.
    CALLGRIND_TOGGLE_COLLECT;
#endif
  }
  static inline int64_t total = 0;
  struct Report {
    // Runs when the program's static objects are destroyed, after the last benchmark. The total is
    // a plain integer and can still be read then.
    ~Report() {
#ifdef RUNNING_ON_VALGRIND
      if (RUNNING_ON_VALGRIND) std::fprintf(stderr, "frames counted: %lld\n", static_cast<long long>(total));
#endif
    }
  };
  static inline Report report;
};

std::string LevelText(int n) {
  // A file that can't be opened raises no error here: the stream copies nothing and the caller
  // gets an empty text.
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/levels/level_" + std::to_string(n) + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Shared by the engine's screen size, the offscreen renderer and the bare collect benchmark, so
// that all of them work on the same view.
constexpr int kWidth = 540, kHeight = 960;

// One or more rounds of a 60-card level with their looks, under the game's camera.
struct RoundScene {
  // Members are destroyed from the bottom up: the subscription goes before the renderer it calls,
  // and the engine and the action manager outlive the screens that hold pointers to them. Keep
  // this order when adding members.
  Platform::Engine engine;
  ActionManager log;
  std::shared_ptr<Platform::SceneObject> camera;
  std::vector<std::shared_ptr<Platform::SceneObject>> screens;
  // Plain pointers to components of the objects in the list above, which own them; entry i of one
  // list belongs to entry i of the other.
  std::vector<GameScreen*> rounds;
  std::unique_ptr<Platform::OffscreenRenderer> renderer;
  Platform::Subscription render;

  explicit RoundScene(int count) {
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    // A static switch, so it holds for the whole program and not just this scene. It is set before
    // any card exists, and the destructor sets it back for the next benchmark.
    CardViewLayer::SetLooksShown(true);
    engine.SetScreenSize(kWidth, kHeight);
    camera = Platform::SceneObject::Create("Main Camera");
    auto* cam = camera->AddComponent<Platform::Camera>();
    cam->SetOrthographicSize(5.4f);
    camera->transform().SetLocalPosition({0, 0, -40});
    // The level is read and parsed once, then cloned for each session, so two rounds don't play on
    // the same level object.
    const auto loaded = LevelLoader::Load(LevelText(16), "level_16");
    for (int i = 0; i < count; ++i) {
      auto session = std::make_shared<GameSessionModel>(GameType::Regular, loaded.level->Clone(), nullptr);
      auto object = Platform::SceneObject::Create("GameScreen");
      // The first round sits at the origin and the second at x 0.25, z 1, so two screens overlap
      // almost fully and both stay in the camera's view.
      object->transform().SetLocalPosition({static_cast<float>(i) * 0.25f, 0, static_cast<float>(i)});
      auto* screen = object->AddComponent<GameScreen>();
      GameScreenServices services;
      services.actionManager = &log;
      services.gameSessionModel = session;
      services.camera = cam;
      screen->SetServices(services);
      // The round starts as the game starts it: its cards dealt onto the table.
      screen->StartRoutine(screen->Run());
      screens.push_back(object);
      rounds.push_back(screen);
    }
    renderer = Platform::OffscreenRenderer::Create(kWidth, kHeight);
    // The callback keeps the address of this scene, so the scene must stay where it was built. It
    // can't be copied or moved: the renderer's unique pointer rules out the first, the declared
    // destructor the second.
    render = engine.renderPhase.Subscribe([this] { renderer->RenderFrame(engine); });
    // 600 steps of 1/60 s are ten seconds of game time, in which the deal can play out before
    // anything is timed. The renderer is already subscribed, so these frames are drawn as well.
    for (int i = 0; i < 600; ++i) engine.Step(1.0f / 60);
  }
  ~RoundScene() {
    // The render callback is let go first, so that no frame can be drawn while the rounds are
    // being destroyed.
    render = {};
    for (auto* r : rounds) r->Destroy();
    CardViewLayer::SetLooksShown(false);
  }
  // A card object of the first round, to move.
  Platform::SceneObject* SomeCard() const {
    auto* layer = rounds.front()->cardViewLayer();
    // Gives null when the round has no card layer or the layer is empty, so callers test the
    // result. The scene still owns the card.
    return layer && !layer->gameObject().children().empty() ? layer->gameObject().children().front().get() : nullptr;
  }
};

// Call it after the timed loop. The counters take the renderer's figures as they stand then; they
// are neither summed nor averaged over the frames.
void Report(benchmark::State& state, const Platform::OffscreenRenderer& r) {
  state.counters["graphics"] = static_cast<double>(r.stats().graphics);
  state.counters["texts"] = static_cast<double>(r.stats().texts);
  state.counters["hidden"] = static_cast<double>(r.lastHiddenItems());
  state.counters["painted_px"] = static_cast<double>(r.lastPaintedPixels());
}

void BM_RoundFrameOffscreen(benchmark::State& state) {
  RoundScene scene(1);
  CountedFrames counted(state);
  for (auto _ : state) scene.engine.Step(1.0f / 60);
  Report(state, *scene.renderer);
}
BENCHMARK(BM_RoundFrameOffscreen)->Unit(benchmark::kMicrosecond);

void BM_RoundFrameOffscreenMoving(benchmark::State& state) {
  RoundScene scene(1);
  Platform::SceneObject* view =
      scene.rounds.front()->cardViewLayer() ? &scene.rounds.front()->cardViewLayer()->gameObject() : nullptr;
  float t = 0;
  CountedFrames counted(state);
  for (auto _ : state) {
    // The whole layer sways a little: every card's screen place changes, nothing else does.
    t += 1.0f / 60;
    // The remainder keeps the offset between 0 and 0.06 in steps of 0.01, so the layer sways in
    // place however many frames are run and doesn't drift out of view.
    if (view) view->transform().SetLocalPosition({0.01f * static_cast<float>(static_cast<int>(t * 60) % 7), 0, 0});
    scene.engine.Step(1.0f / 60);
  }
  Report(state, *scene.renderer);
}
BENCHMARK(BM_RoundFrameOffscreenMoving)->Unit(benchmark::kMicrosecond);

// Times the collecting of draw items alone: the loop takes no engine step, so nothing is simulated
// or painted and the scene stays the same. It has no frame counter either, since it would add
// passes that aren't frames to the total.
void BM_RoundCollect(benchmark::State& state) {
  RoundScene scene(1);
  Platform::DrawList list;
  for (auto _ : state) {
    Platform::SceneCollector::Collect(scene.engine, kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_RoundCollect)->Unit(benchmark::kMicrosecond);

void BM_TwoScreensOfCardsFrameOffscreen(benchmark::State& state) {
  RoundScene scene(2);
  CountedFrames counted(state);
  for (auto _ : state) scene.engine.Step(1.0f / 60);
  Report(state, *scene.renderer);
}
BENCHMARK(BM_TwoScreensOfCardsFrameOffscreen)->Unit(benchmark::kMicrosecond);

void BM_TwoScreensOfCardsFrameOffscreenMoving(benchmark::State& state) {
  RoundScene scene(2);
  Platform::SceneObject* card = scene.SomeCard();
  int i = 0;
  CountedFrames counted(state);
  for (auto _ : state) {
    // The offset runs 0.02, 0.04 up to 0.20 and then back to 0, so two frames in a row always
    // differ and the card really moves each time. The position is replaced, not added to, which
    // puts the card near its layer's origin.
    if (card) card->transform().SetLocalPosition({0.02f * static_cast<float>(++i % 11), 0, 0});
    scene.engine.Step(1.0f / 60);
  }
  Report(state, *scene.renderer);
}
BENCHMARK(BM_TwoScreensOfCardsFrameOffscreenMoving)->Unit(benchmark::kMicrosecond);

// A map-shaped scene: a long scrolling strip of glades, each with ground patches, a few buildings
// with roofs, a path of dots and level buttons that carry their number; 500 objects in all.
struct MapScene {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> camera, strip;
  std::unique_ptr<Platform::OffscreenRenderer> renderer;
  Platform::Subscription render;
  size_t objects = 0;

  Platform::SceneObject* Add(Platform::SceneObject* parent, const char* name) {
    ++objects;
    // The local shared pointer ends with this call; the object lives on because its parent holds
    // it. A null parent would leave the caller with a dangling pointer.
    auto o = Platform::SceneObject::Create(name, parent);
    return o.get();
  }

  MapScene() {
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    engine.SetScreenSize(kWidth, kHeight);
    camera = Platform::SceneObject::Create("Main Camera");
    camera->AddComponent<Platform::Camera>()->SetOrthographicSize(5.4f);
    camera->transform().SetLocalPosition({0, 0, -40});
    strip = Platform::SceneObject::Create("MapStrip");
    ++objects;
    // The limit is tested before each group, not each object. The strip and 17 full glades of 28
    // objects make 477; the 18th glade stops after its fourth button, at 502, which is what the
    // "objects" counter shows.
    for (int g = 0; objects < 500; ++g) {
      auto* glade = Add(strip.get(), "Glade");
      // Glades stand 6 units apart, as high as their ground, so they join without gaps: the first
      // at y -6, the second at 0, the third at 6.
      glade->transform().SetLocalPosition({0, static_cast<float>(g) * 6.0f - 6.0f, 5});
      auto* ground = glade->AddComponent<Platform::SpriteRenderer>();
      ground->SetSize({6.5f, 6.0f});
      ground->SetColor({0.35f, 0.6f, 0.3f, 1});
      ground->SetSortingOrder(-10);
      for (int p = 0; p < 6 && objects < 500; ++p) {
        auto* patch = Add(glade, "Patch");
        // The remainder picks the column and the whole division the row: patch 4 is in column 1,
        // row 1, which is x 0, y 1.5.
        patch->transform().SetLocalPosition(
            {-2.0f + static_cast<float>(p % 3) * 2.0f, -1.5f + static_cast<float>(p / 3) * 3.0f, 0});
        auto* s = patch->AddComponent<Platform::SpriteRenderer>();
        s->SetShape(Platform::SpriteShape::Ellipse);
        s->SetSize({1.4f, 0.8f});
        s->SetColor({0.3f, 0.5f, 0.25f, 1});
        s->SetSortingOrder(-5);
      }
      for (int b = 0; b < 3 && objects < 500; ++b) {
        auto* house = Add(glade, "Building");
        house->transform().SetLocalPosition({-2.2f + static_cast<float>(b) * 2.2f, 1.8f, 0});
        house->AddComponent<Platform::SortingGroup>()->SetSortingOrder(b);
        auto* wall = house->AddComponent<Platform::SpriteRenderer>();
        wall->SetShape(Platform::SpriteShape::RoundedRectangle);
        wall->SetCornerRadius(0.05f);
        wall->SetSize({1.0f, 0.8f});
        wall->SetColor({0.8f, 0.7f, 0.5f, 1});
        wall->SetOutline(0.03f, {0.3f, 0.2f, 0.1f, 1});
        auto* roof = Add(house, "Roof");
        // Measured from the house, which carries the wall itself: 1.8 + 0.6 puts the roof at y 2.4
        // in the glade.
        roof->transform().SetLocalPosition({0, 0.6f, 0});
        auto* r = roof->AddComponent<Platform::SpriteRenderer>();
        r->SetShape(Platform::SpriteShape::TriangleUp);
        r->SetSize({1.2f, 0.5f});
        r->SetColor({0.7f, 0.2f, 0.15f, 1});
        r->SetSortingOrder(1);
      }
      for (int l = 0; l < 5 && objects < 500; ++l) {
        auto* dot = Add(glade, "PathDot");
        dot->transform().SetLocalPosition({-1.5f + static_cast<float>(l) * 0.75f, -0.3f + static_cast<float>(l % 2) * 0.3f, 0});
        auto* d = dot->AddComponent<Platform::SpriteRenderer>();
        d->SetShape(Platform::SpriteShape::Ellipse);
        d->SetSize({0.15f, 0.15f});
        d->SetColor({0.95f, 0.9f, 0.7f, 1});
        auto* button = Add(glade, "LevelButton");
        button->transform().SetLocalPosition({-1.8f + static_cast<float>(l) * 0.9f, -2.4f + static_cast<float>(l % 2) * 0.5f, 0});
        auto* disc = button->AddComponent<Platform::SpriteRenderer>();
        disc->SetShape(Platform::SpriteShape::Ellipse);
        disc->SetSize({0.6f, 0.6f});
        disc->SetColor({0.2f, 0.45f, 0.85f, 1});
        disc->SetOutline(0.04f, {1, 1, 1, 1});
        disc->SetSortingOrder(2);
        auto* number = Add(button, "Number");
        auto* label = number->AddComponent<Platform::TextLabel>();
        // Numbers run on from glade to glade, five to each: glade index 2 with l = 3 shows 14. No
        // two labels share a text.
        label->SetText(std::to_string(g * 5 + l + 1));
        label->SetFontSize(0.3f);
        label->SetSize({0.6f, 0.4f});
        label->SetColor({1, 1, 1, 1});
        label->SetSortingOrder(3);
      }
    }
    renderer = Platform::OffscreenRenderer::Create(kWidth, kHeight);
    render = engine.renderPhase.Subscribe([this] { renderer->RenderFrame(engine); });
    // A few drawn frames before timing, so that the cost of the very first ones stays out of the
    // figures.
    for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60);
  }
};

void BM_Map500FrameOffscreen(benchmark::State& state) {
  MapScene map;
  CountedFrames counted(state);
  for (auto _ : state) map.engine.Step(1.0f / 60);
  Report(state, *map.renderer);
  state.counters["objects"] = static_cast<double>(map.objects);
}
BENCHMARK(BM_Map500FrameOffscreen)->Unit(benchmark::kMicrosecond);

void BM_Map500FrameOffscreenScrolling(benchmark::State& state) {
  MapScene map;
  float y = 0;
  CountedFrames counted(state);
  for (auto _ : state) {
    // The player drags the map: the strip moves, every object's screen place changes.
    y -= 0.01f;
    // One sweep takes about 2,000 frames, then the strip jumps back to its start. The glades reach
    // up to y 96, so at -20 the view is still filled with them.
    if (y < -20) y = 0;
    map.strip->transform().SetLocalPosition({0, y, 0});
    map.engine.Step(1.0f / 60);
  }
  Report(state, *map.renderer);
  state.counters["objects"] = static_cast<double>(map.objects);
}
BENCHMARK(BM_Map500FrameOffscreenScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

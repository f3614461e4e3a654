// Cost of one frame of the dice board during a throw: both dice tumbling through a recorded throw
// (their turns, the faces' remapping and the shadows), the pointer hopping between cells, and the
// board drawn through its isometric camera (the slab, 24 cells with their gifts, the pointer, the
// two cubes with their pips) into the frame's draw list. A frame should stay far under a
// millisecond; a new throw starts, outside the timing, whenever one has come to rest.
#include <benchmark/benchmark.h>

#include <memory>

#include "events/dice/DiceThrow.h"
#include "events/dice/DicesScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Tillbrook::Game;
using Platform::SceneObject;

struct Board {
  Platform::Engine engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("canvas");
  DicesBoardView* view = nullptr;
  DicesCellPointer* pointer = nullptr;
  DiceThrowPlayer player;
  DiceThrowAnimationConfig throws = DiceThrowAnimationConfig::Recorded();
  Platform::RandomGenerator random{11};
  Platform::DrawList list;
  int32_t cell = 1;

  Board() {
    engine.SetScreenSize(1080, 1920);
    root->AddComponent<Platform::Canvas>()->SetScaleMode(Platform::CanvasScaleMode::ConstantPixelSize);
    auto board = SceneObject::Create("Board", root.get());
    board->AddComponent<Platform::RectTransform>()->SetSizeDelta({1080, 1920});
    view = board->AddComponent<DicesBoardView>();
    for (int32_t i : {3, 8, 12, 15, 20}) view->rewardCells[static_cast<size_t>(i - 1)] = true;
    view->jackpotCells[17] = true;
    pointer = board->AddComponent<DicesCellPointer>();
    view->pointer = SceneObject::HandleOf(pointer);
    view->dice = &player;
    Throw();
  }
  void Throw() {
    const DiceThrowAnimationData* t = throws.GetRandomAnimation(random);
    player.PlayThrow(*t, random.Range(1, 7), random.Range(1, 7));
  }
  void Frame() {
    player.Advance(1.0f / 60);
    if (!pointer->jumping()) {
      cell = cell % 24 + 1;
      pointer->JumpTo(Dices3DFieldCellsContainer::GetCellTransform(cell), nullptr);
    }
    engine.Step(1.0f / 60);
    view->Refresh();
    Platform::SceneCollector::Collect(engine, 1080, 1920, list);
  }
};

void BM_DicesBoardFrameDuringAThrow(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    if (!b.player.IsPlaying()) {
      state.PauseTiming();
      b.Throw();
      state.ResumeTiming();
    }
    b.Frame();
  }
  state.counters["draw_commands"] = static_cast<double>(b.list.commands.size());
}

BENCHMARK(BM_DicesBoardFrameDuringAThrow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

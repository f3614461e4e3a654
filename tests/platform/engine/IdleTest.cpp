// The idle rule's bookkeeping: what the engine's loop is told about the next frame it needs. The
// loop itself is not timed here; these are the answers it sleeps by.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

Routine WaitSeconds(float s) { co_await Seconds{s}; }
Routine WaitRealSeconds(float s) { co_await RealSeconds{s}; }
Routine WaitFrames(int n) {
  for (int i = 0; i < n; ++i) co_await NextFrame{};
}
Routine CountFrames(int& frames) {
  for (;;) {
    co_await AnyFrame{};
    ++frames;
  }
}
bool g_flag = false;
Routine WaitFlag() {
  auto flag = [] { return g_flag; };
  co_await Until{flag};
}

TEST(Idle, AnEngineAtRestNeedsNoFrame) {
  Engine engine;
  engine.Step(1.0f / 60);
  EXPECT_TRUE(std::isinf(engine.SecondsUntilNeeded()));
}

TEST(Idle, TimedWaitsAreWokenWhenDueScaledByTheTimeScale) {
  Engine engine;
  RoutineHost host(&engine.Routines());
  engine.Step(0);
  host.Start(WaitSeconds(2));
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 2.0, 1e-6);
  engine.SetTimeScale(0.5f);
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 4.0, 1e-6);  // game time runs at half speed
  host.Start(WaitRealSeconds(1));
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 1.0, 1e-6);
  engine.SetTimeScale(0);
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 1.0, 1e-6);  // a stopped game clock never comes due
}

TEST(Idle, ARoutineWaitingForFramesKeepsTheFrameRateUntilItEnds) {
  Engine engine;
  RoutineHost host(&engine.Routines());
  host.Start(WaitFrames(3));
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0);
  for (int i = 0; i < 4; ++i) engine.Step(1.0f / 60);
  EXPECT_TRUE(std::isinf(engine.SecondsUntilNeeded()));
}

// A counter of what passed between frames goes on with the frames that come, and brings none.
TEST(Idle, ARoutineWaitingForAnyFrameAsksForNone) {
  Engine engine;
  RoutineHost host(&engine.Routines());
  int frames = 0;
  host.Start(CountFrames(frames));
  EXPECT_TRUE(std::isinf(engine.SecondsUntilNeeded()));
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(frames, 3);
  host.Start(WaitFrames(1));
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0);
}

TEST(Idle, ConditionsArePolledAtTheIdleTick) {
  Engine engine;
  RoutineHost host(&engine.Routines());
  g_flag = false;
  host.Start(WaitFlag());
  EXPECT_EQ(engine.SecondsUntilNeeded(), Engine::kIdleTick);
  g_flag = true;
  engine.Step(1.0f / 60);
  EXPECT_TRUE(std::isinf(engine.SecondsUntilNeeded()));
}

TEST(Idle, WakeSourcesAndPendingWorkAreHeard) {
  Engine engine;
  double answer = 0.5;
  const HandlerId id = engine.AddWakeSource([&answer] { return answer; });
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0.5);
  answer = Engine::kNever;
  EXPECT_TRUE(std::isinf(engine.SecondsUntilNeeded()));
  answer = 0.25;
  engine.RemoveWakeSource(id);
  EXPECT_TRUE(std::isinf(engine.SecondsUntilNeeded()));
  // A destroyed object goes at the end of a frame, and a focus change arrives in one.
  auto o = SceneObject::Create("o");
  SceneObject::Destroy(o.get());
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0);
  engine.Step(1.0f / 60);
  engine.SetFocus(false);
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0);
}

TEST(Idle, ChangesOfWhatIsDrawnMoveTheSceneCounterAndEqualValuesDoNot) {
  Engine engine;
  auto o = SceneObject::Create("o");
  uint64_t before = SceneChanges::Epoch();
  o->transform().SetLocalPosition({0, 0, 0});
  o->transform().SetLocalScale({1, 1, 1});
  o->SetActive(true);
  EXPECT_EQ(SceneChanges::Epoch(), before);
  const uint32_t version = o->transform().version();
  o->transform().SetLocalPosition({1, 0, 0});
  EXPECT_GT(SceneChanges::Epoch(), before);
  EXPECT_NE(o->transform().version(), version);
  before = SceneChanges::Epoch();
  o->SetActive(false);
  EXPECT_GT(SceneChanges::Epoch(), before);
  before = SceneChanges::Epoch();
  auto child = SceneObject::Create("child", o.get());
  EXPECT_GT(SceneChanges::Epoch(), before);
  before = SceneChanges::Epoch();
  child->SetParent(nullptr);
  EXPECT_GT(SceneChanges::Epoch(), before);
}

}  // namespace
}  // namespace Platform

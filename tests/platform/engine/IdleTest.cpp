// The idle rule's bookkeeping: what the engine's loop is told about the next frame it needs. The
// loop itself is not timed here; these are the answers it sleeps by.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// The frame's timer queue: each call runs at the start of the first frame at its time on the real
// clock, in the order of the times and then of adding; the loop is told when the next one is due;
// a timer added by one runs no sooner than the next frame; one that throws stops no other; what is
// not due when the engine goes is dropped, its call never made.
TEST(Idle, TimersRunAtTheirRealTimeInOrderAndTheLoopIsToldWhenTheNextIsDue) {
  std::vector<std::string> ran;
  auto kept = std::make_shared<int>(0);
  std::weak_ptr<int> dropped = kept;
  {
    Engine engine;
    engine.Step(0);
    engine.After(0.05, [&] { ran.push_back("A"); });
    engine.After(0.02, [&] { ran.push_back("B"); });
    engine.After(0.02, [&] {
      ran.push_back("C");
      engine.After(0, [&] { ran.push_back("C's own"); });
      throw std::runtime_error("a failing answer");
    });
    engine.After(0.02, [&] { ran.push_back("D"); });
    engine.After(10, [&ran, kept = std::move(kept)] { ran.push_back("never"); });
    EXPECT_NEAR(engine.SecondsUntilNeeded(), 0.02, 1e-9);
    EXPECT_TRUE(engine.WhatNeedsAFrame().empty()) << engine.WhatNeedsAFrame();
    engine.SetTimeScale(0);  // the real clock, not the game's
    engine.Step(0.015f);
    EXPECT_TRUE(ran.empty());
    EXPECT_NEAR(engine.SecondsUntilNeeded(), 0.005, 1e-6);
    engine.Step(0.01f);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(engine.SecondsUntilNeeded(), 0) << "the timer added by C is due";
    engine.Step(0.001f);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "C", "D", "C's own"}));
    engine.Step(0.03f);
    EXPECT_EQ(ran.back(), "A");
    EXPECT_EQ(engine.PendingTimers(), 1u);
    EXPECT_NEAR(engine.SecondsUntilNeeded(), 10 - 0.056, 1e-5);
    EXPECT_FALSE(dropped.expired());
  }
  EXPECT_TRUE(dropped.expired()) << "the engine's end drops the timer not yet due";
  EXPECT_EQ(ran.back(), "A");
}

// A loop without a window steps by real time too: it sleeps until the timer is due instead of
// stepping frames back to back, and the timer's call comes in the first frame after its time.
TEST(Idle, TheLoopSleepsUntilATimerIsDue) {
  Engine engine;
  bool answered = false;
  engine.After(0.2, [&] { answered = true; });
  const auto start = std::chrono::steady_clock::now();
  engine.RunWhile([&] { return !answered; });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(answered);
  EXPECT_GE(seconds, 0.2);
  EXPECT_GE(engine.time().unscaledTime, 0.2);
  EXPECT_LE(engine.time().frameCount, 10u) << "the frames of the wait, not thousands";
  EXPECT_GE(engine.idleWaits(), 1u);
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

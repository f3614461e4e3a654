/*
 * Feeds raw pointer, key and focus events to an engine between steps of 1/60 second and checks
 * what a frame then reports. Pointer and key calls only queue: their effect shows after the next
 * Frame, so the tests send events, step, then read touches or flags. Touches are read back by
 * position in the current list, not by the pointer id they were sent with.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

struct Fixture {
  Engine engine;
  // Initialised from engine, so engine has to stay declared above it.
  Input& input = UiSystem::Get(engine).input();
  void Frame() { engine.Step(1.0f / 60); }
};

TEST(Input, TouchPhasesFrameByFrame) {
  Fixture f;
  f.input.PointerDown(3, {10, 10});
  f.Frame();
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Stationary);
  f.input.PointerMove(3, {15, 10});
  // Moves within one frame merge into one: from {10, 10} to {20, 12} gives a delta of {10, 2}.
  f.input.PointerMove(3, {20, 12});
  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(f.input.GetTouch(0).deltaPosition, (Vector2{10, 2}));
  f.input.PointerUp(3, {20, 12});
  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame that reports Ended and is gone in the next.
  f.Frame();
  EXPECT_EQ(f.input.touchCount(), 0);
}

TEST(Input, APressAndReleaseInOneFrameAreBothSeen) {
  Fixture f;
  f.input.PointerDown(0, {5, 5});
  f.input.PointerUp(0, {5, 5});
  // The same pointer goes down again before any frame ran. Its three events are played out one
  // phase per frame, so this press shows up only in the third.
  f.input.PointerDown(0, {6, 6});
  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Ended);
  f.Frame();
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(f.input.GetTouch(0).position, (Vector2{6, 6}));
}

TEST(Input, SecondTouchForPinch) {
  Fixture f;
  f.input.PointerDown(0, {0, 0});
  f.input.PointerDown(1, {100, 0});
  f.Frame();
  ASSERT_EQ(f.input.touchCount(), 2);
  f.input.PointerMove(1, {150, 0});
  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(f.input.GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ((f.input.GetTouch(1).position - f.input.GetTouch(0).position).Length(), 150);
}

TEST(Input, BackKeyRaisesItsEventInTheInputPhase) {
  Fixture f;
  int backs = 0;
  auto sub = f.input.backButton.Subscribe([&] { ++backs; });
  f.input.KeyDown(KeyCode::Escape);
  EXPECT_EQ(backs, 0);
  f.Frame();
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(f.input.backPressed());
  f.Frame();
  EXPECT_FALSE(f.input.backPressed());
}

TEST(Input, FocusChangesReachTheEngine) {
  Fixture f;
  std::vector<bool> seen;
  auto sub = f.engine.focusChanged.Subscribe([&](bool b) { seen.push_back(b); });
  f.engine.SetFocus(false);
  f.Frame();
  f.engine.SetFocus(true);
  f.Frame();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Platform

// Timed waits and the next-frame stand-in, on a manual clock.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "round/animation/NextFrameAnimation.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

// Adds nothing to Component; it only gives the scene object something from which HostOf can make a
// routine handle.
class HostComponent : public Platform::Component {};

// Time advances only through Frames, so expectations placed before the first Frames call see just
// what Start did synchronously.
class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = Platform::SceneObject::Create("host");
    host = HostOf(object->AddComponent<HostComponent>());
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Members are destroyed in reverse order, so the handle and the object are released before the
  // engine.
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object;
  RoutineHostHandle host;
};

TEST_F(WaitsTest, TimeIntervalCompletesAfterItsGameTime) {
  auto a = std::make_shared<TimeIntervalAnimation>(0.5f, host);
  a->Start();
  Frames(4);  // 0.4 s
  EXPECT_FALSE(a->Completed());
  // Six steps of 0.1 s make 0.6 s, which passes the 0.5 s limit by a whole frame, so float
  // rounding at the exact boundary cannot decide the result.
  Frames(2);
  EXPECT_TRUE(a->Completed());
}

TEST_F(WaitsTest, CallbackRunsAtTheStartOrRightBeforeCompletion) {
  int early = 0, late = 0;
  TimeIntervalCallbackAnimation::Data first{0.3f, [&] { ++early; }, true};
  TimeIntervalCallbackAnimation::Data second{0.3f, [&] { ++late; }, false};
  auto a = std::make_shared<TimeIntervalCallbackAnimation>(first, host);
  auto b = std::make_shared<TimeIntervalCallbackAnimation>(second, host);
  bool lateBeforeCompletion = false;
  // Reads late at the moment completion is announced, so the flag stays false if the callback has
  // not run by then.
  b->OnCompletedCallback.Add([&](BaseAnimation*) { lateBeforeCompletion = late == 1; });
  a->Start();
  b->Start();
  EXPECT_EQ(early, 1);
  EXPECT_FALSE(a->Completed());
  EXPECT_EQ(late, 0);
  Frames(4);
  EXPECT_TRUE(a->Completed());
  EXPECT_TRUE(b->Completed());
  EXPECT_TRUE(lateBeforeCompletion);
}

TEST_F(WaitsTest, CallbackMayDestroyItsOwnAnimation) {
  std::shared_ptr<TimeIntervalCallbackAnimation> a;
  // The lambda takes a by reference because a is still null here and is assigned only below. It
  // also holds no strong reference, which would keep the animation alive through its own callback.
  TimeIntervalCallbackAnimation::Data data{0.1f,
                                           [&] {
                                             a->Destroy();
                                             // Drops the test's only strong reference while the
                                             // callback is still running, so the animation may be
                                             // freed before the call returns to it.
                                             a.reset();
                                           },
                                           false};
  a = std::make_shared<TimeIntervalCallbackAnimation>(data, host);
  std::weak_ptr<TimeIntervalCallbackAnimation> weak = a;
  a->Start();
  Frames(3);
  EXPECT_TRUE(weak.expired());
}

TEST_F(WaitsTest, WaitForAResultChecksOnceAFrame) {
  int checks = 0;
  bool ready = false;
  WaitForAResult::Data data{[&](bool& done) {
    ++checks;
    done = ready;
  }};
  auto a = std::make_shared<WaitForAResult>(data, host);
  a->Start();
  // Start alone does not evaluate the condition. Three frames then give three checks, and the
  // fourth sees ready and completes within that same frame.
  EXPECT_EQ(checks, 0);
  Frames(3);
  EXPECT_EQ(checks, 3);
  ready = true;
  Frames(1);
  EXPECT_TRUE(a->Completed());
}

TEST_F(WaitsTest, WaitWithoutConditionNeverCompletes) {
  // An empty Data holds no condition to call, yet frames must still pass without completing the
  // wait.
  auto a = std::make_shared<WaitForAResult>(WaitForAResult::Data{}, host);
  a->Start();
  Frames(5);
  EXPECT_FALSE(a->Completed());
  a->Destroy();
}

TEST_F(WaitsTest, DestroyedHostEndsTheWaitWithoutCompleting) {
  auto a = std::make_shared<TimeIntervalAnimation>(0.2f, host);
  a->Start();
  Platform::SceneObject::Destroy(object.get());
  object.reset();
  // Five frames are 0.5 s, well past the 0.2 s interval, so a wait that outlived its host would
  // have completed by now.
  Frames(5);
  EXPECT_FALSE(a->Completed());
}

TEST_F(WaitsTest, StandInCompletesOnTheNextFrameAndLeavesItsEndState) {
  std::vector<std::string> steps;
  NextFrameAnimation::Effects effects;
  effects.onStart = [&] { steps.push_back("start"); };
  effects.onEnd = [&] { steps.push_back("end"); };
  effects.onUndoEnd = [&] { steps.push_back("undo end"); };
  // The effects write to the same steps list for both animations, so the entries of b follow those
  // of a.
  auto a = std::make_shared<NextFrameAnimation>(CardList{}, effects, host);
  a->Start();
  EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
  EXPECT_FALSE(a->Completed());
  Frames(1);
  EXPECT_TRUE(a->Completed());
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "end"}));

  auto b = std::make_shared<NextFrameAnimation>(CardList{}, effects, host);
  b->Undo();
  Frames(1);
  EXPECT_TRUE(b->Completed());
  // Only the last entry is checked, which leaves open whether Undo also runs onStart.
  EXPECT_EQ(steps.back(), "undo end");
}

TEST_F(WaitsTest, InterruptedStandInLeavesItsEndStateButDoesNotComplete) {
  int ends = 0;
  NextFrameAnimation::Effects effects;
  effects.onEnd = [&] { ++ends; };
  auto a = std::make_shared<NextFrameAnimation>(CardList{}, effects, host);
  a->Start();
  a->Interrupt();
  a->Destroy();
  Frames(2);
  // One end across Interrupt, Destroy and two frames shows that the end state is applied once and
  // not repeated by the later calls.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(a->Completed());
}

}  // namespace
}  // namespace Tillbrook::Game

#include "ui/views/WaitForEventOfAnimation.h"

namespace {

using Tillbrook::Game::IEventable;
using Tillbrook::Game::LabelsOfAnimation;
using Tillbrook::Game::WaitForEventOfAnimation;

struct Reporter : IEventable {
  Platform::Event<IEventable*, LabelsOfAnimation> event;
  // Returns a reference, so handlers added by the gate land on the very event that Report invokes.
  Platform::Event<IEventable*, LabelsOfAnimation>& onGotEvent() override { return event; }
  void Report(LabelsOfAnimation label) { event.Invoke(this, label); }
};

TEST(WaitForEventOfAnimation, CompletesWhenEveryViewReportedAndAgainOnLaterReports) {
  // Declared before the gate, so both outlive it; the gate is handed plain pointers to them.
  Reporter a, b;
  WaitForEventOfAnimation gate(LabelsOfAnimation::ANIMATION_COMPLETED);
  int completed = 0;
  gate.onCompleted.Add([&] { ++completed; });
  gate.Add(&a);
  gate.Add(&b);
  a.Report(LabelsOfAnimation::PREPARING_COMPLETED);  // not the awaited label
  a.Report(LabelsOfAnimation::ANIMATION_COMPLETED);
  EXPECT_EQ(completed, 0) << "b is still waited for";
  b.Report(LabelsOfAnimation::ANIMATION_COMPLETED);
  EXPECT_EQ(completed, 1);
  a.Report(LabelsOfAnimation::ANIMATION_COMPLETED);
  EXPECT_EQ(completed, 2) << "the gate still hears a, and nothing is waited for";
  gate.Drop();
  // Without the Drop this report would raise the count to 3, as the one from a raised it to 2.
  b.Report(LabelsOfAnimation::ANIMATION_COMPLETED);
  EXPECT_EQ(completed, 2) << "dropped: its completion is cleared";
}

}  // namespace

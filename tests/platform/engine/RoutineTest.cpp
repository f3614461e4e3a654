/*
 * Runs small coroutines under a RoutineHost and steps an Engine by hand to see in which frame each
 * of them goes on. The coroutines record their progress in a Probe, an int or a log vector passed
 * by reference, and the tests compare that record after each step. An Engine is created before any
 * host or scene object, and time moves only when Step is called. The later tests cover the ways a
 * routine can end early: by its handle, with its host or component, by an exception, or by its own
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

// The routines hold this by reference and write to it when they resume, so a probe has to live as
// long as its routine can still run. A step of 0 means the routine under test has not got past its
// wait.
struct Probe {
  int step = 0;
  uint64_t frameAtEnd = 0;
};

Routine Steps(Probe& p) {
  p.step = 1;
  co_await NextFrame{};
  p.step = 2;
  co_await NextFrame{};
  p.step = 3;
}

// The predicate is taken by value, so it is kept in the coroutine frame and is still there when
// Until asks it in a later frame.
Routine WaitFor(Probe& p, int kind, float seconds, std::function<bool()> pred = {}) {
  switch (kind) {
    case 0: co_await NextFrame{}; break;
    case 1: co_await Seconds{seconds}; break;
    case 2: co_await RealSeconds{seconds}; break;
    case 3: co_await Until{pred}; break;
    case 4: co_await EndOfFrame{}; break;
    case 5: co_await AnyFrame{}; break;
  }
  p.step = 1;
  // This reads the frame counter at the moment of resuming, which is what the table of expected
  // frames is compared with.
  p.frameAtEnd = Engine::Current().time().frameCount;
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await NextFrame{};
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent after child");
  co_await NextFrame{};
  log.push_back("parent end");
}

}  // namespace

TEST(Routines, RunAtOnceToTheFirstWait) {
  Engine engine;
  RoutineHost host;
  Probe p;
  host.Start(Steps(p));
  // Start has already run the body up to its first co_await, before any frame was stepped.
  EXPECT_EQ(p.step, 1);
  engine.Step(0.01f);
  EXPECT_EQ(p.step, 2);
  engine.Step(0.01f);
  EXPECT_EQ(p.step, 3);
  EXPECT_EQ(host.RunningCount(), 0u);
}

// Each wait, with a 0.1 s frame under a time scale of 0.5: the frame in which the routine goes on.
TEST(Routines, EveryWaitResumesInTheExpectedFrame) {
  struct Case {
    const char* name;
    int kind;
    float seconds;
    uint64_t expectedFrame;
  };
  const Case cases[] = {
      {"NextFrame", 0, 0, 1},
      {"AnyFrame resumes in whatever frame comes next", 5, 0, 1},
      {"Seconds 0 waits a frame", 1, 0, 1},
      {"Seconds 0.2 on game time (0.05 s a frame)", 1, 0.2f, 4},
      {"RealSeconds 0.2 on real time (0.1 s a frame)", 2, 0.2f, 2},
      {"EndOfFrame of the start frame's next end", 4, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.SetTimeScale(0.5f);
    RoutineHost host;
    Probe p;
    host.Start(WaitFor(p, c.kind, c.seconds));
    // The cap of ten steps turns a wait that never resumes into a failed comparison, with
    // frameAtEnd still 0, instead of an endless loop.
    for (int i = 0; i < 10 && p.step == 0; ++i) engine.Step(0.1f);
    EXPECT_EQ(p.frameAtEnd, c.expectedFrame);
  }
}

TEST(Routines, UntilIsCheckedOnceAFrameStartingNextFrame) {
  Engine engine;
  RoutineHost host;
  Probe p;
  int checks = 0;
  bool flag = true;  // already true: still waits for the next frame's check
  host.Start(WaitFor(p, 3, 0, [&] {
    ++checks;
    return flag;
  }));
  // Start reaches the wait but does not ask the predicate, even though it would answer true.
  EXPECT_EQ(checks, 0);
  engine.Step(0.01f);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(p.step, 1);

  Probe q;
  flag = false;
  checks = 0;
  host.Start(WaitFor(q, 3, 0, [&] {
    ++checks;
    return flag;
  }));
  for (int i = 0; i < 3; ++i) engine.Step(0.01f);
  // Three steps give three checks: one a frame, with none made by Start.
  EXPECT_EQ(checks, 3);
  flag = true;
  engine.Step(0.01f);
  EXPECT_EQ(q.step, 1);
}

TEST(Routines, AChildRunsInlineAndTheParentGoesOnInTheFrameItEnds) {
  Engine engine;
  RoutineHost host;
  std::vector<std::string> log;
  host.Start(Parent(log));
  // The child starts inside the parent's co_await, so both lines are logged before Start returns.
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  engine.Step(0.01f);
  // The child's end and the parent's next line fall into the same step. The parent then meets its
  // own NextFrame, so "parent end" takes one more step.
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
  engine.Step(0.01f);
  EXPECT_EQ(log.back(), "parent end");
}

TEST(Routines, StopByHandleEndsItWithNoFurtherSteps) {
  Engine engine;
  RoutineHost host;
  Probe p;
  auto h = host.Start(Steps(p));
  EXPECT_TRUE(h.IsRunning());
  h.Stop();
  EXPECT_FALSE(h.IsRunning());
  engine.Step(0.01f);
  engine.Step(0.01f);
  // The 1 was written by Start; two more steps would have raised it to 3 if the routine were still
  // alive.
  EXPECT_EQ(p.step, 1);
  h.Stop();  // a second stop is harmless
}

TEST(Routines, StoppingANestedRoutineDestroysTheWholeChain) {
  Engine engine;
  RoutineHost host;
  std::vector<std::string> log;
  auto h = host.Start(Parent(log));
  h.Stop();
  engine.Step(0.01f);
  // The handle names the parent, but it is the child that is waiting. If only the parent were
  // stopped, the step would still log "child end".
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
}

TEST(Routines, DestroyingTheHostStopsItsRoutines) {
  Engine engine;
  Probe p;
  // Declared outside the block so that it can still be asked after the host is gone.
  RoutineHandle h;
  {
    RoutineHost host;
    h = host.Start(Steps(p));
  }
  EXPECT_FALSE(h.IsRunning());
  engine.Step(0.01f);
  EXPECT_EQ(p.step, 1);
}

TEST(Routines, ComponentRoutinesStopOnDeactivationAndOnDestroy) {
  struct Host : Component {};
  Engine engine;
  auto obj = SceneObject::Create("o");
  auto* c = obj->AddComponent<Host>();
  Probe a, b;
  auto ha = c->StartRoutine(Steps(a));
  obj->SetActive(false);
  EXPECT_FALSE(ha.IsRunning());
  engine.Step(0.01f);
  EXPECT_EQ(a.step, 1);

  obj->SetActive(true);
  auto hb = c->StartRoutine(Steps(b));
  SceneObject::Destroy(obj.get());
  engine.Step(0.01f);  // the routine still runs this frame; the object goes at its end
  EXPECT_FALSE(hb.IsRunning());
  // The value is read, not assumed, because the point is only that it no longer changes once the
  // object is gone.
  const int stepAtDestroy = b.step;
  engine.Step(0.01f);
  EXPECT_EQ(b.step, stepAtDestroy);

  // Starting on an inactive object is refused: the game never runs routines of hidden views.
  auto other = SceneObject::Create("inactive");
  other->SetActive(false);
  auto* oc = other->AddComponent<Host>();
  LogCapture log;
  Probe d;
  EXPECT_FALSE(oc->StartRoutine(Steps(d)).IsRunning());
  // A refused routine does not even run to its first wait, which would have set step to 1.
  EXPECT_EQ(d.step, 0);
}

namespace {
// The throw comes after a wait, so the exception arises inside Engine::Step and not inside Start.
Routine Throws(int& reached) {
  reached = 1;
  co_await NextFrame{};
  throw std::runtime_error("broken step");
}
Routine CallsThrower(int& reached, int& after) {
  co_await Throws(reached);
  after = 1;
}
// The handle comes by reference because it is assigned only after Start returns. The first wait
// makes sure of that before Stop is called through it.
Routine StopsItself(RoutineHandle& self, int& after) {
  co_await NextFrame{};
  self.Stop();
  co_await NextFrame{};
  after = 1;
}
}  // namespace

TEST(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  Engine engine;
  LogCapture log;
  RoutineHost host;
  int reached = 0, after = 0;
  Probe other;
  auto h = host.Start(CallsThrower(reached, after), "Loader");
  host.Start(Steps(other));
  engine.Step(0.01f);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(after, 0);  // the caller does not go on past the failure
  EXPECT_TRUE(log.Contains("Loader stopped by an exception: broken step"));
  engine.Step(0.01f);
  // Two steps take the second routine from 1 to 3, so it lost no frame to the exception next to
  // it.
  EXPECT_EQ(other.step, 3);
}

TEST(Routines, ARoutineMayStopItself) {
  Engine engine;
  RoutineHost host;
  RoutineHandle h;
  int after = 0;
  h = host.Start(StopsItself(h, after));
  for (int i = 0; i < 4; ++i) engine.Step(0.01f);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(h.IsRunning());
}

/*
 * Checks the way from a worker thread back to the frame loop: work runs off the main thread, and
 * its callback waits for the next Engine::Step. A routine can wait for the same task by polling
 * IsComplete, and an exception in the work ends up as the task's error text.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tasks.h"

using namespace Platform;

TEST(WorkerTasks, CallbacksArriveOnTheMainThreadInAFrame) {
  Engine engine;
  const auto mainId = std::this_thread::get_id();
  std::thread::id workerId, callbackId;
  int result = 0;
  auto task = engine.Tasks().Run<int>(
      [&] {
        workerId = std::this_thread::get_id();
        return 41 + 1;
      },
      [&](Task<int>& t) {
        callbackId = std::this_thread::get_id();
        result = t.Result();
      });
  // Blocks until the work is finished, so the checks below do not race with the worker. It does
  // not deliver the callback.
  engine.Tasks().WaitIdle();
  EXPECT_TRUE(task->IsComplete());
  EXPECT_EQ(result, 0);  // not before the frame polls it
  engine.Step(0.01f);
  EXPECT_EQ(result, 42);
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(callbackId, mainId);
}

TEST(WorkerTasks, AFailedTaskReportsItsErrorAndARoutineCanWaitForIt) {
  Engine engine;
  auto task = engine.Tasks().Run<int>([]() -> int { throw std::runtime_error("disk full"); });
  bool resumed = false;
  RoutineHost host;
  // The task and the flag are parameters, not captures: parameters live in the coroutine frame,
  // while this lambda object is gone once Start returns.
  host.Start([](std::shared_ptr<Task<int>> t, bool& r) -> Routine {
    auto done = [t] { return t->IsComplete(); };
    co_await Until{done};
    r = true;
  }(task, resumed));
  engine.Tasks().WaitIdle();
  engine.Step(0.01f);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(task->Failed());
  EXPECT_EQ(task->Error(), "disk full");
}

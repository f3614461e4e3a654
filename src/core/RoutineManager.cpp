/*
 * Each composed operation is a small coroutine that waits first and calls back as its last step,
 * and StartRoutine runs it on this host under a name. The callback is part of the started
 * coroutine itself, so no separate bookkeeping of running routines is kept. A group shares one
 * counter and one callback among its wrappers.
 */
#include "core/RoutineManager.h"

#include <memory>

namespace Tillbrook::Game {
namespace {

// Taken by value: the coroutine keeps its own copies, so `action` is still there after DelayInvoke
// has returned.
Platform::Routine Delay(float delay, std::function<void()> action) {
  co_await Platform::RealSeconds{delay};
  if (action) action();
}

Platform::Routine RunThen(Platform::Routine routine, std::function<void()> callback) {
  co_await routine;
  if (callback) callback();
}

Platform::Routine RunCountingDown(Platform::Routine routine, std::shared_ptr<int> countdown,
                                  std::shared_ptr<std::function<void()>> callback) {
  co_await routine;
  if (--*countdown == 0 && *callback) (*callback)();
}

}  // namespace

Platform::RoutineHandle RoutineManager::DelayInvoke(float delay, std::function<void()> action) {
  return StartRoutine(Delay(delay, std::move(action)), "RoutineManager.DelayInvoke");
}

Platform::RoutineHandle RoutineManager::RunRoutineWithCallback(Platform::Routine routine, std::function<void()> callback) {
  return StartRoutine(RunThen(std::move(routine), std::move(callback)), "RoutineManager.RunRoutineWithCallback");
}

std::vector<Platform::RoutineHandle> RoutineManager::RunRoutinesWithCallback(std::vector<Platform::Routine> routines,
                                                                             std::function<void()> callback) {
  std::vector<Platform::RoutineHandle> handles;
  if (routines.empty()) {
    // Nothing to wait for: a caller waiting on the callback must not wait for ever.
    if (callback) callback();
    return handles;
  }
  // The counter holds the full number before the first start. With three routines it goes 3, 2, 1,
  // 0, and the wrapper that brings it to 0 calls back.
  auto countdown = std::make_shared<int>(static_cast<int>(routines.size()));
  auto shared = std::make_shared<std::function<void()>>(std::move(callback));
  handles.reserve(routines.size());
  for (auto& r : routines)
    handles.push_back(StartRoutine(RunCountingDown(std::move(r), countdown, shared), "RoutineManager.RunRoutinesWithCallback"));
  return handles;
}

}  // namespace Tillbrook::Game

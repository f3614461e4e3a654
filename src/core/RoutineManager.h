#pragma once
// A routine host for plain objects (mediators, animations, managers that are not scene objects), with
// three composed operations: call after a delay of real time, run a routine and call back when it
// ends, and run several side by side and call back once when the last one ends. A routine stopped by
// its handle, or ended by the host's destruction, makes no callback.
#include <functional>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tasks.h"

namespace Tillbrook::Game {

class RoutineManager : public Corvanta::Core::Structure::BaseComponent {
 public:
  // Starts a routine on this host.
  Platform::RoutineHandle StartRoutineOnHost(Platform::Routine routine) { return StartRoutine(std::move(routine)); }
  void StopRoutineOnHost(Platform::RoutineHandle handle) { handle.Stop(); }

  // Waits `delay` seconds of real time (not scaled by the game's time scale), then calls `action`.
  Platform::RoutineHandle DelayInvoke(float delay, std::function<void()> action);
  Platform::RoutineHandle RunRoutineWithCallback(Platform::Routine routine, std::function<void()> callback);
  // The callback comes exactly once, in the frame in which the last routine ends; never when one of
  // them is stopped. With an empty list it comes at once.
  std::vector<Platform::RoutineHandle> RunRoutinesWithCallback(std::vector<Platform::Routine> routines,
                                                               std::function<void()> callback);

  std::string ClassName() const override { return "RoutineManager"; }
};

struct TaskExtension {
  // True once the task has finished, whether it succeeded or failed.
  static bool GetIsComplete(const Platform::TaskBase& task) { return task.IsComplete(); }
};

}  // namespace Tillbrook::Game

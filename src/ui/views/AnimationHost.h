#pragma once
// The routine host an animation runs its waits on: a scene component (the screen's routine
// manager, the HUD, or any other), kept through a weak handle. A destroyed or deactivated host
// ends the waits without completing the animation.
#include <utility>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

using RoutineHostHandle = Platform::Handle<Platform::Component>;

template <class C>
RoutineHostHandle HostOf(C* component) {
  return RoutineHostHandle(Platform::SceneObject::HandleOf<Platform::Component>(component));
}

// Starts the routine on the host; an empty handle when the host is gone or inactive.
inline Platform::RoutineHandle StartOnHost(const RoutineHostHandle& host, Platform::Routine routine) {
  Platform::Component* c = host.get();
  if (!c || !c->isActiveAndEnabled()) return {};
  return c->StartRoutine(std::move(routine));
}

}  // namespace Tillbrook::Game

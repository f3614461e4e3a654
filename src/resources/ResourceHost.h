#pragma once
// What factories need of the resource module without knowing it: its scene node (the container of
// view pools, alive as long as the application object) and a place to run routines.
#include "platform/engine/Routine.h"

namespace Platform {
class SceneObject;
}

namespace Corvanta::Core::ResourceManagement {

// The scene node of the resource module that started last, or nullptr when there is none.
Platform::SceneObject* ResourceModuleNode();
// Starts the routine on that module's object; false (the routine is dropped) when there is none.
bool StartOnResourceModule(Platform::Routine routine);

}  // namespace Corvanta::Core::ResourceManagement

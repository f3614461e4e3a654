#pragma once
// Whether a module (usually a component) is still there, checked every frame while modules wait for
// each other: one atomic load instead of a weak handle's lock.
#include <memory>

#include "core/IAppModule.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::Structure {

struct ModuleLife {
  IAppModule* module = nullptr;
  std::weak_ptr<Platform::Component> component;  // empty for a module that is not a component
  Platform::Component* raw = nullptr;

  static ModuleLife Of(IAppModule* m) {
    ModuleLife life;
    life.module = m;
    if (auto* c = dynamic_cast<Platform::Component*>(m)) {
      life.raw = c;
      life.component = c->weak_from_this();
    }
    return life;
  }
  // False for a null module and for a destroyed component (main thread only).
  bool Alive() const {
    if (!module) return false;
    if (!raw) return true;
    return !component.expired() && raw->IsAlive();
  }
};

}  // namespace Corvanta::Core::Structure

#pragma once
// The base of the game's scene components.
#include <string>

#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::Structure {

class BaseComponent : public Platform::Component {
 public:
  // The component's name in analytics and loading records: its class name.
  virtual std::string analyticsName() const { return ClassName(); }
  std::string ClassName() const override { return "BaseComponent"; }
};

}  // namespace Corvanta::Core::Structure

#pragma once
// Makes the animation of one action for a queue. Every factory answers an animation for every
// action: an action without visuals gets a DummyAnimation, never none.
#include <memory>

#include "core/BaseAction.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class IAnimationFactory {
 public:
  virtual ~IAnimationFactory() = default;
  virtual AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) = 0;
  virtual void Destroy() = 0;
};

using AnimationFactoryPtr = std::shared_ptr<IAnimationFactory>;

// A factory for screens whose queue has no visuals.
class DummyAnimationFactory : public IAnimationFactory {
 public:
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}
};

}  // namespace Tillbrook::Game

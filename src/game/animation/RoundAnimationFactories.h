#pragma once
// The effects, overlay and mechanics factories of a round. The effects factory answers the
// shared waits itself (they run on the round's routine manager); the effects with art and the
// mechanic visuals complete at once until their own animations exist.
#include "game/animation/AnimationHost.h"
#include "game/animation/IAnimationFactory.h"

namespace Tillbrook::Game {

class FXAnimationFactory : public IAnimationFactory {
 public:
  explicit FXAnimationFactory(RoutineHostHandle routineManager) : _routineManager(std::move(routineManager)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override { _routineManager.reset(); }

 protected:
  RoutineHostHandle _routineManager;
};

class OverlayAnimationFactory : public IAnimationFactory {
 public:
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}
};

class MechanicsAnimationFactory : public IAnimationFactory {
 public:
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}
};

}  // namespace Tillbrook::Game

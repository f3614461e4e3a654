#pragma once
// The effects, overlay and mechanics factories of a round. The effects factory answers the
// shared waits and the dialog and HUD steps itself (they run on the round's routine manager); the
// effects with art (the win and lose finales and the rest) and the mechanic visuals complete at
// once until their own animations exist.
#include "ui/views/AnimationHost.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class UIHideManager;

class FXAnimationFactory : public IAnimationFactory {
 public:
  // `uiHideManager`: the HUD's hiding manager the "WAIT_FOR_UI" step watches (none without a HUD).
  explicit FXAnimationFactory(RoutineHostHandle routineManager, Platform::Handle<UIHideManager> uiHideManager = {})
      : routineManager_(std::move(routineManager)), uiHideManager_(std::move(uiHideManager)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override { routineManager_.reset(); }

 protected:
  RoutineHostHandle routineManager_;
  Platform::Handle<UIHideManager> uiHideManager_;
};

class OverlayAnimationFactory : public IAnimationFactory {
 public:
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}
};

}  // namespace Tillbrook::Game

#pragma once
// The streak queue's factory of the regular round with a HUD: each streak action shows on the meter
// (a point filling, the meter wiping after a draw, the congratulation and completion pop-ups, the
// purpose change with the stars counted into the star counter and the next purpose set up), and
// its undo shows the step taken back. What the step leaves on the table (reward-card and coin
// flights) is the rules' own animation, which this one runs inside itself, so a round with a HUD
// and one without play the same log.
#include <memory>

#include "game/animation/IAnimationFactory.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class GUIStarStorageManager;
class GUIStreakMeterView;
class GUIStreakStarMeterManager;

class RadevoStreakAnimationFactory : public IAnimationFactory {
 public:
  RadevoStreakAnimationFactory(AnimationFactoryPtr rules, Platform::Handle<GUIStreakMeterView> meter,
                               Platform::Handle<GUIStreakStarMeterManager> star, Platform::Handle<GUIStarStorageManager> stars);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  AnimationFactoryPtr rules_;
  Platform::Handle<GUIStreakMeterView> meter_;
  Platform::Handle<GUIStreakStarMeterManager> star_;
  Platform::Handle<GUIStarStorageManager> stars_;
};

}  // namespace Tillbrook::Game

#pragma once
// The round's queue of streak animations, and the factory a headless round plays them with: every
// streak animation completes on the next frame, and the two purpose changes leave what their
// reward step leaves on the table (the reward cards' flight is logged, the coins' flight is
// logged), so that a round without a meter view plays the same log as one with it.
#include <memory>

#include "core/ActionManager.h"
#include "game/animation/BaseAnimationManager.h"
#include "game/animation/IAnimationFactory.h"
#include "game/table/endround/StreakAction.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class RadevoStreakManager;

class StreakAnimationManager : public BaseAnimationManager<StreakAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
  // A purpose change is playing or still waiting in this queue.
  bool IsChangingPurpose() const;
};

class HeadlessStreakAnimationFactory : public IAnimationFactory {
 public:
  HeadlessStreakAnimationFactory(RoutineHostHandle host, ActionManager* actionManager,
                                 std::weak_ptr<RadevoStreakManager> streakManager);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  RoutineHostHandle host_;
  ActionManager* actionManager_;
  std::weak_ptr<RadevoStreakManager> streakManager_;
};

}  // namespace Tillbrook::Game

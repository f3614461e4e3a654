#pragma once
// The round's queue of streak animations, and the factory a headless round plays them with: every
// streak animation completes on the next frame, and the two purpose changes leave what their
// reward step leaves on the table (the reward cards' flight is logged, the coins' flight is
// logged), so that a round without a meter view plays the same log as one with it.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/ActionManager.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/endround/StreakAction.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class RadevoStreakManager;

class StreakAnimationManager : public BaseAnimationManager<StreakAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
  // A purpose change is playing or still waiting in this queue.
  bool IsChangingPurpose() const;
};

// The HUD's streak star meter as its animations use it; the HUD's meter view implements it.
class IStreakStarMeter {
 public:
  virtual ~IStreakStarMeter() = default;
  // Sets the fill (0 to 1) at once.
  virtual void SetFill(float fill) = 0;
  // Shows the fill moving to the value; `done` runs when it is there.
  virtual void ShowFill(float fill, std::function<void()> done) = 0;
  // Hides the meter; `done` runs when it is hidden.
  virtual void Hide(std::function<void()> done) = 0;
};

// "FILL_STAR": the meter jumps to the step before and grows to `collected` of `total`; its undo
// goes back one step. A total of 0 or less is an empty meter.
class FillStreakStarAnimation : public BaseAnimation {
 public:
  FillStreakStarAnimation(IStreakStarMeter* manager, int32_t collected, int32_t total)
      : manager_(manager), collected_(collected), total_(total) {}
  std::string_view ClassName() const override { return "FillStreakStarAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
  static float Fraction(int32_t collected, int32_t total);

 protected:
  void DoDestroy() override;
  std::function<void()> CompleteLater();
  IStreakStarMeter* manager_;
  int32_t collected_, total_;
};

// "CLEAN_STAR": the meter hides and empties; its undo fills it back to `collected` of `total`.
class ClearStreakStarAnimation : public FillStreakStarAnimation {
 public:
  using FillStreakStarAnimation::FillStreakStarAnimation;
  std::string_view ClassName() const override { return "ClearStreakStarAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
};

// The round's streak factory: the star meter's rows here, every other streak step to the
// headless factory below.
class StreakAnimationFactory : public IAnimationFactory {
 public:
  StreakAnimationFactory(IStreakStarMeter* starMeter, AnimationFactoryPtr others)
      : starMeter_(starMeter), others_(std::move(others)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  IStreakStarMeter* starMeter_;
  AnimationFactoryPtr others_;
};

class HeadlessStreakAnimationFactory : public IAnimationFactory {
 public:
  HeadlessStreakAnimationFactory(RoutineHostHandle host, ActionManager* actionManager,
                                 std::weak_ptr<RadevoStreakManager> streakManager);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

  // The card queue's animation of a card action: the reward cards' flight, whose undo the undo of a
  // purpose change that paid cards plays (the cards fly back to the meter).
  using CardFlights = std::function<AnimationPtr(const BaseAction::ActionPtr&)>;
  void SetRewardCardFlights(CardFlights flights) { cardFlights_ = std::move(flights); }

 private:
  RoutineHostHandle host_;
  ActionManager* actionManager_;
  std::weak_ptr<RadevoStreakManager> streakManager_;
  CardFlights cardFlights_;
};

}  // namespace Tillbrook::Game

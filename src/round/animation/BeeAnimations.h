#pragma once
// The bee's steps in the mechanic queue, each built from one of its mechanic actions: hidden at the
// start point, the flight onto a card, ready to fly, idle, the tap on its card, and the fly-away;
// each plays backwards when undo takes its action back. A step whose bee view is gone completes at
// once. While it flies the bee hangs under the round's top overlay, drawn over every card (the ones
// flying to the open deck too); it goes home under its mechanic view when it lands.
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/animation/BaseCardAnimation.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class BeeMechanicsView;

class BeeAnimationBase : public BaseAnimation {
 public:
  explicit BeeAnimationBase(Platform::Handle<BeeMechanicsView> view, Platform::Handle<Platform::SceneObject> topOverlay = {})
      : view_(std::move(view)), topOverlay_(std::move(topOverlay)) {}

 protected:
  BeeMechanicsView* View() const;
  // The bee under the top overlay (its view when the round has none), and back home.
  void LiftBee() const;
  void BringBeeHome() const;
  Platform::Handle<BeeMechanicsView> view_;
  Platform::Handle<Platform::SceneObject> topOverlay_;
};

// "BEE_HIDDEN": the bee waits unseen at the start point; undo fades it in.
class BeeBeginAnimation : public BeeAnimationBase {
 public:
  using BeeAnimationBase::BeeAnimationBase;
  std::string_view ClassName() const override { return "BeeBeginAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
};

// "BEE_FLY_ON_CARD_ANIMATION": the flight from `from` to `to`; undo fades the bee out at its new card
// and in again at `from`, ready to fly.
class BeeFlyOnCardAnimation : public BeeAnimationBase {
 public:
  BeeFlyOnCardAnimation(Platform::Handle<BeeMechanicsView> view, Platform::Handle<Platform::SceneObject> topOverlay,
                        Platform::Vector3 from, Platform::Vector3 to)
      : BeeAnimationBase(std::move(view), std::move(topOverlay)), from_(from), to_(to) {}
  std::string_view ClassName() const override { return "BeeFlyOnCardAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine FadeBack(float seconds);
  Platform::Vector3 from_, to_;
  Platform::RoutineHandle waiting_;
};

// "BEE_READY_TO_FLY_ANIMATION".
class BeeReadyToFlyAnimation : public BeeAnimationBase {
 public:
  using BeeAnimationBase::BeeAnimationBase;
  std::string_view ClassName() const override { return "BeeReadyToFlyAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
};

// "BEE_IDLE_ANIMATION".
class BeeIdleAnimation : public BeeAnimationBase {
 public:
  using BeeAnimationBase::BeeAnimationBase;
  std::string_view ClassName() const override { return "BeeIdleAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
};

// "BEE_CARD_TOUCH_ANIMATION": the bee's tap while its card is touched; a bee that is flying or
// fading plays nothing and the step is over at once.
class BeeCardTouchAnimation : public BaseCardAnimation {
 public:
  explicit BeeCardTouchAnimation(Platform::Handle<BeeMechanicsView> view);
  std::string_view ClassName() const override { return "BeeCardTouchAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 private:
  Platform::Handle<BeeMechanicsView> view_;
};

// "BEE_FLY_AWAY_ANIMATION": the bee flies to the start point; undo flies it back to `position`.
class BeeFlyAwayAnimation : public BeeAnimationBase {
 public:
  BeeFlyAwayAnimation(Platform::Handle<BeeMechanicsView> view, Platform::Handle<Platform::SceneObject> topOverlay,
                      Platform::Vector3 position)
      : BeeAnimationBase(std::move(view), std::move(topOverlay)), position_(position) {}
  std::string_view ClassName() const override { return "BeeFlyAwayAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 private:
  Platform::Vector3 position_;
};

}  // namespace Tillbrook::Game

/*
 * Drives the bee view through its clips and reports each step as complete, either at once or from
 * the clip's callback. Flights lift the bee to the top overlay first and send it home afterwards.
 * Callbacks hold handles and weak pointers instead of bare ones, since the view, the bee or the
 * step may be gone when a clip ends. Each start and undo has a path that completes without a view,
 * so a queue waiting on the step is not held up.
 */
#include "round/animation/BeeAnimations.h"

#include "round/animation/DoorAnimations.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/BeeMechanicsView.h"

namespace Tillbrook::Game {

// Returns null when the handle is empty, the view is destroyed or it has no bee, so one test
// covers callers for all three.
BeeMechanicsView* BeeAnimationBase::View() const {
  auto* view = view_.get();
  return view && !view->IsViewDestroyed() && view->beeView() ? view : nullptr;
}

void BeeAnimationBase::LiftBee() const {
  if (auto* view = View()) view->SetBeeParent(topOverlay_.get());
}

void BeeAnimationBase::BringBeeHome() const {
  if (auto* view = View()) view->SetBeeParent(nullptr);
}

void BeeBeginAnimation::OnInitialStart() {
  if (auto* view = View()) {
    BeeView* bee = view->beeView();
    bee->StopAllAnimations();
    bee->gameObject().transform().SetPosition(view->StartPointPosition());
    bee->PlayFadeOutAnimation();
  }
  // Nothing waits for the bee to be gone.
  OnCompleted();
}

// Unlike the forward step, which completes at once, undo lasts until the bee has faded in.
void BeeBeginAnimation::Undo() {
  BaseAnimation::Undo();
  auto* view = View();
  if (!view) {
    OnCompleted();
    return;
  }
  view->beeView()->PlayFadeInAnimation(CompleteAnimationLater(*this));
}

void BeeFlyOnCardAnimation::OnInitialStart() {
  auto* view = View();
  if (!view) {
    OnCompleted();
    return;
  }
  BeeView* bee = view->beeView();
  bee->StopAllAnimations();
  LiftBee();
  auto done = CompleteAnimationLater(*this);
  Platform::Handle<BeeView> handle = Platform::SceneObject::HandleOf(bee);
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  bee->PlayFlyOnCardAnimation(to_, [handle, done, weak] {
    if (auto* b = handle.get()) b->PlayIdleAnimation("");
    // The step is looked up again because the bee may land after it has been released; the idle
    // clip above needs just the bee.
    if (auto self = std::static_pointer_cast<BeeFlyOnCardAnimation>(weak.lock())) self->BringBeeHome();
    done();
  });
}

void BeeFlyOnCardAnimation::Undo() {
  BaseAnimation::Undo();
  auto* view = View();
  if (!view) {
    OnCompleted();
    return;
  }
  BeeView* bee = view->beeView();
  bee->StopAllAnimations();
  LiftBee();
  // The fade-out returns its length in seconds, and FadeBack() waits that long so the bee jumps to
  // its old card while unseen.
  const float d = bee->PlayFadeOutAnimation();
  // Any earlier wait is stopped first, so two routines cannot both move the bee.
  waiting_.Stop();
  waiting_ = view->StartRoutine(FadeBack(d), "BeeFadeBack");
}

Platform::Routine BeeFlyOnCardAnimation::FadeBack(float seconds) {
  co_await Platform::Seconds{seconds};
  // The view is fetched again because it may have been torn down during the wait.
  auto* view = View();
  if (!view) {
    OnCompleted();
    co_return;
  }
  BeeView* bee = view->beeView();
  // x and y come from the departure point, while the bee keeps its present z.
  bee->gameObject().transform().SetPosition(Platform::Vector3(from_.x, from_.y, bee->gameObject().transform().position().z));
  auto done = CompleteAnimationLater(*this);
  Platform::Handle<BeeView> handle = Platform::SceneObject::HandleOf(bee);
  Platform::Handle<BeeMechanicsView> home = view_;
  bee->PlayFadeInAnimation([handle, home, done] {
    done();
    if (auto* b = handle.get()) b->PlayReadyToFlyAnimation();
    if (auto* v = home.get()) v->SetBeeParent(nullptr);
  });
}

void BeeFlyOnCardAnimation::DoDestroy() {
  // The routine runs on the view but uses this object's members after its wait, so it has to be
  // stopped before the step goes away.
  waiting_.Stop();
  BaseAnimation::DoDestroy();
}

void BeeReadyToFlyAnimation::OnInitialStart() {
  if (auto* view = View()) view->beeView()->PlayReadyToFlyAnimation();
  OnCompleted();
}

void BeeReadyToFlyAnimation::Undo() {
  BaseAnimation::Undo();
  if (auto* view = View()) view->beeView()->PlayIdleAnimation("idle");
  OnCompleted();
}

void BeeIdleAnimation::OnInitialStart() {
  if (auto* view = View()) view->beeView()->PlayIdleAnimation("");
  OnCompleted();
}

void BeeIdleAnimation::Undo() {
  BaseAnimation::Undo();
  OnCompleted();
}

BeeCardTouchAnimation::BeeCardTouchAnimation(Platform::Handle<BeeMechanicsView> view) : view_(std::move(view)) {
  // The list is filled at construction from the rules' current target card, and it stays empty
  // when there are no rules or no target.
  if (auto* v = view_.get(); v && v->rules() && v->rules()->TargetCard()) AddCardsAreAnimating(v->rules()->TargetCard());
}

void BeeCardTouchAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  auto* view = view_.get();
  if (!view || view->IsViewDestroyed() || !view->beeView()) {
    OnCompleted();
    return;
  }
  // Completion belongs to the tap's callback when the tap plays, and to the check after the call
  // when it does not.
  auto done = CompleteAnimationLater(*this);
  Platform::Handle<BeeView> handle = Platform::SceneObject::HandleOf(view->beeView());
  const bool played = view->beeView()->PlayTouchAnimation([handle, done] {
    if (auto* b = handle.get()) b->PlayIdleAnimation("");
    done();
  });
  // A bee that is flying or fading does not tap: the step is over.
  if (!played) OnCompleted();
}

void BeeCardTouchAnimation::Undo() {
  BaseCardAnimation::Undo();
  OnCompleted();
}

void BeeFlyAwayAnimation::OnInitialStart() {
  auto* view = View();
  if (!view) {
    OnCompleted();
    return;
  }
  LiftBee();
  auto done = CompleteAnimationLater(*this);
  Platform::Handle<BeeMechanicsView> handle = view_;
  view->beeView()->PlayFlyAwayAnimation(view->StartPointPosition(), [handle, done] {
    done();
    if (auto* v = handle.get(); v && v->beeView()) {
      v->beeView()->PlayIdleAnimation("");
      v->SetBeeParent(nullptr);
    }
  });
}

// Undo uses the same fly-away clip, aimed at the stored position instead of the start point.
void BeeFlyAwayAnimation::Undo() {
  BaseAnimation::Undo();
  auto* view = View();
  if (!view) {
    OnCompleted();
    return;
  }
  LiftBee();
  auto done = CompleteAnimationLater(*this);
  Platform::Handle<BeeMechanicsView> handle = view_;
  view->beeView()->PlayFlyAwayAnimation(position_, [handle, done] {
    done();
    if (auto* v = handle.get(); v && v->beeView()) {
      v->beeView()->PlayIdleAnimation("");
      v->SetBeeParent(nullptr);
    }
  });
}

}  // namespace Tillbrook::Game

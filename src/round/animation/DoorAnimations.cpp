/*
 * Runs the door's effects and the key's flight as queue steps that end in OnCompleted. The three
 * door steps hand the view a completion callback and leave the timing to it, while the key's
 * flight drives its own tween and updates the door's counter on the way. Views are held by handle
 * and looked up again at each use, since a door may go while a step waits.
 */
#include "round/animation/DoorAnimations.h"

#include <algorithm>
#include <functional>

#include "platform/anim/Tweens.h"
#include "round/mechanics/DoorMechanicsView.h"

namespace Tillbrook::Game {

// The animation must be owned by a shared pointer; otherwise the weak pointer is empty and the
// callback does nothing.
std::function<void()> CompleteAnimationLater(BaseAnimation& animation) {
  std::weak_ptr<BaseAnimation> weak = animation.weak_from_this();
  return [weak] {
    if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnCompleted();
  };
}

void DoorAppearViewAnimation::OnInitialStart() {
  auto* view = view_.get();
  if (!view) {
    OnCompleted();
    return;
  }
  view->ShowPrepareAnimation(CompleteAnimationLater(*this), delay_);
}

void DoorUpdateViewAnimation::OnInitialStart() {
  auto* view = view_.get();
  if (!view) {
    OnCompleted();
    return;
  }
  view->UpdateView(CompleteAnimationLater(*this), false);
}

void DoorUnlockViewAnimation::OnInitialStart() {
  auto* view = view_.get();
  if (!view) {
    OnCompleted();
    return;
  }
  view->UnlockView(CompleteAnimationLater(*this), 0);
}

FlyingKeyAnimation::FlyingKeyAnimation(Platform::Vector3 start, Platform::Vector3 target,
                                       std::shared_ptr<Platform::SceneObject> icon, Platform::Handle<DoorView> view,
                                       int32_t keysLeft)
    : start_(start), target_(target), icon_(std::move(icon)), view_(std::move(view)), keysLeft_(keysLeft) {}

void FlyingKeyAnimation::OnInitialStart() {
  // Without an icon there is no flight, but the counter must still show the keys left.
  if (!icon_) {
    if (auto* view = view_.get()) view->UpdateCounter(true, keysLeft_);
    OnCompleted();
    return;
  }
  icon_->transform().SetPosition(Platform::Vector3(start_.x, start_.y, -1));
  icon_->SetActive(true);
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  auto* self = this;
  // One driver from 0 to 1: x all the way, y in the second half; the counter changes halfway.
  flight_ = Platform::Tweens::To([] { return 0.0f; },
                                 [weak, self](float t) {
                                   // The raw `self` is used only after this check has shown that
                                   // the animation still exists.
                                   if (weak.expired() || !self->icon_) return;
                                   const float x = self->start_.x + (self->target_.x - self->start_.x) * t;
                                   // Stays 0 up to t = 0.5, then climbs to 1. From (0, 0) to (4,
                                   // 2), t = 0.75 gives x = 3 and y = 1.
                                   const float second = std::clamp((t - 0.5f) * 2.0f, 0.0f, 1.0f);
                                   const float y = self->start_.y + (self->target_.y - self->start_.y) * second;
                                   self->icon_->transform().SetPosition(Platform::Vector3(x, y, -1));
                                   if (t >= 0.5f && !self->counted_) {
                                     self->counted_ = true;
                                     if (auto* view = self->view_.get()) view->UpdateCounter(true, self->keysLeft_);
                                   }
                                 },
                                 1.0f, kDuration)
                .OnComplete([weak] {
                  if (auto s = std::static_pointer_cast<FlyingKeyAnimation>(weak.lock()); s && !s->IsDestroyed()) s->Finish();
                });
}

void FlyingKeyAnimation::Finish() {
  // counted_ limits the flight to one counter update; this covers a flight that ends before the
  // halfway step has run.
  if (!counted_) {
    counted_ = true;
    if (auto* view = view_.get()) view->UpdateCounter(true, keysLeft_);
  }
  if (icon_) {
    icon_->SetActive(false);
    Platform::SceneObject::Destroy(icon_.get());
    icon_.reset();
  }
  OnCompleted();
}

void FlyingKeyAnimation::Stop() {
  if (flight_) flight_.Kill();
}

void FlyingKeyAnimation::DoDestroy() {
  // The tween goes before the icon it moves.
  if (flight_) flight_.Kill();
  if (icon_) {
    Platform::SceneObject::Destroy(icon_.get());
    icon_.reset();
  }
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

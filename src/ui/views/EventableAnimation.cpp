/*
 * Passes clip events on to listeners and adds two timed services that Update drives: a delayed
 * clip and a call for when a clip ends. Each service has one slot, so a new request replaces the
 * pending one. Clip requests go through the player found by animation().
 */
#include "ui/views/EventableAnimation.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

EventableAnimation::EventableAnimation() = default;
EventableAnimation::~EventableAnimation() = default;

// The label's own event is raised first, then the general one. Any label other than
// ANIMATION_COMPLETED counts as preparation.
void EventableAnimation::OnEvent(LabelsOfAnimation label) {
  if (label == LabelsOfAnimation::ANIMATION_COMPLETED) {
    OnComplete.Invoke();
  } else {
    OnPrepareComplete.Invoke();
  }
  onGotEvent_.Invoke(this, label);
}

bool EventableAnimation::OnClipEvent(const Platform::ClipEvent& e) {
  if (e.functionName != "OnEvent") return false;
  // Parameter 0 means prepared; any other value, such as 1 or 5, means completed.
  OnEvent(e.intParameter == 0 ? LabelsOfAnimation::PREPARING_COMPLETED : LabelsOfAnimation::ANIMATION_COMPLETED);
  return true;
}

void EventableAnimation::Destroy() {
  onGotEvent_.Clear();
  CancelDelayedPlay();
  whenClipEnds_ = nullptr;
  waitedClip_.clear();
}

Platform::ClipPlayer* EventableAnimation::animation() const {
  // An assigned player that has since been destroyed gives null here, not the player on this
  // object. Assigning null brings the lookup on this object back.
  if (hasAnimation_) return animation_.get();
  return HasOwner() ? ClipOps::Find(gameObject()) : nullptr;
}

void EventableAnimation::SetAnimation(Platform::ClipPlayer* player) {
  animation_ = Platform::SceneObject::HandleOf(player);
  hasAnimation_ = player != nullptr;
}

bool EventableAnimation::HasClip(const std::string& name) const { return ClipOps::Has(animation(), name); }

bool EventableAnimation::PlayClip(const std::string& name) { return ClipOps::Play(animation(), name); }

void EventableAnimation::StopClips() { ClipOps::Stop(animation()); }

bool EventableAnimation::IsPlaying() const { return ClipOps::IsPlaying(animation()); }

void EventableAnimation::PlayClipDelayed(const std::string& name, float delaySeconds) {
  delayedClip_ = name;
  // At time 12 a delay of 0.5 makes the clip due at 12.5. A negative due time means nothing is
  // pending.
  delayedAt_ = (Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().time : 0) + delaySeconds;
}

void EventableAnimation::CancelDelayedPlay() {
  delayedClip_.clear();
  delayedAt_ = -1;
}

// Start the clip first: if it is not playing yet, the call is made at once, inside this method.
void EventableAnimation::WhenClipEnds(const std::string& clip, std::function<void()> then) {
  Platform::ClipPlayer* player = animation();
  if (!player || !player->IsPlaying(clip)) {
    whenClipEnds_ = nullptr;
    waitedClip_.clear();
    if (then) then();
    return;
  }
  waitedClip_ = clip;
  whenClipEnds_ = std::move(then);
}

void EventableAnimation::Update() {
  if (delayedAt_ >= 0 && Platform::Engine::Current().time().time >= delayedAt_) {
    // Copied because cancelling clears the stored name. The slot is emptied before playing, so the
    // clip starts once.
    const std::string clip = delayedClip_;
    CancelDelayedPlay();
    PlayClip(clip);
  }
  if (whenClipEnds_) {
    Platform::ClipPlayer* player = animation();
    if (!player || !player->IsPlaying(waitedClip_)) {
      // Moved out and cleared before the call, so the callback can register a new wait without
      // having it wiped afterwards.
      auto then = std::move(whenClipEnds_);
      whenClipEnds_ = nullptr;
      waitedClip_.clear();
      then();
    }
  }
}

}  // namespace Tillbrook::Game

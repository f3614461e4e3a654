/*
 * Plays clips by starting them on a player and yielding frames until the player is found stopped.
 * The static helpers build a routine, hand it to a host and let the callback be its last step, so
 * a host that refuses or drops the routine also drops the callback. Player handles are resolved
 * again after each wait, because the player may be destroyed in between.
 */
#include "ui/views/AnimationUtils.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"

namespace Tillbrook::Game {

namespace {

// A player that has been destroyed counts as not playing, so its loss ends a wait instead of
// hanging it.
bool Playing(const Platform::Handle<Platform::ClipPlayer>& h) {
  const Platform::ClipPlayer* p = h.get();
  return p && p->IsPlaying();
}

}  // namespace

// The parameters are taken by value because the routine outlives the call that made it. An empty
// list reaches the callback without waiting a frame.
Platform::Routine AnimationUtils::Sequence(Platform::Handle<Platform::ClipPlayer> animation, std::vector<std::string> clips,
                                           std::function<void()> callback) {
  for (const std::string& clip : clips) {
    if (Platform::ClipPlayer* p = animation.get()) p->Play(clip);
    // Each clip takes at least one frame, even a missing one: two missing clips delay the callback
    // by two frames.
    co_await Platform::NextFrame{};
    while (Playing(animation)) co_await Platform::NextFrame{};
  }
  if (callback) callback();
}

Platform::RoutineHandle AnimationUtils::PlayAnimationWithCallback(const RoutineHostHandle& host, Platform::ClipPlayer* animation,
                                                                  std::vector<std::string> clips,
                                                                  std::function<void()> callback) {
  // With a host that is gone or inactive the handle comes back empty and the callback is not
  // called.
  return StartOnHost(host, Sequence(Platform::SceneObject::HandleOf(animation), std::move(clips), std::move(callback)));
}

Platform::RoutineHandle AnimationUtils::PlayAnimationWithCallback(const RoutineHostHandle& host, Platform::ClipPlayer* animation,
                                                                  const std::string& clip, std::function<void()> callback) {
  return PlayAnimationWithCallback(host, animation, std::vector<std::string>{clip}, std::move(callback));
}

Platform::Routine AnimationUtils::PlayAnimationAndWaitUntilEnd(Platform::Handle<Platform::ClipPlayer> animation,
                                                               std::string clip) {
  if (Platform::ClipPlayer* p = animation.get()) p->Play(clip);
  do co_await Platform::NextFrame{};
  while (Playing(animation));
}

Platform::Routine AnimationUtils::PlayParallelAnimationRoutine(std::vector<AnimationsSet> sets) {
  // All players start before the first wait. The wait then lasts as long as the longest clip: with
  // 0.2 s and 0.5 s clips it ends after 0.5 s. An empty list ends after one frame.
  for (const auto& set : sets)
    if (Platform::ClipPlayer* p = set.animation.get()) p->Play(set.clip);
  do co_await Platform::NextFrame{};
  while (std::any_of(sets.begin(), sets.end(), [](const AnimationsSet& s) { return Playing(s.animation); }));
}

Platform::Routine AnimationUtils::WithCallback(Platform::Routine routine, std::function<void()> callback) {
  co_await routine;
  if (callback) callback();
}

Platform::RoutineHandle AnimationUtils::PlayParallelAnimationWithCallback(const RoutineHostHandle& host,
                                                                          std::vector<AnimationsSet> sets,
                                                                          std::function<void()> callback) {
  return StartOnHost(host, WithCallback(PlayParallelAnimationRoutine(std::move(sets)), std::move(callback)));
}

bool LMAnimationUtil::IsPlaying() const { return Playing(animation); }

void LMAnimationUtil::Play(const std::string& clipName) {
  Platform::ClipPlayer* p = animation.get();
  if (!p) return;
  // ShowInstantAnimEnd leaves the clip's speed at 0; without this reset the clip would stay frozen
  // when played again.
  if (Platform::ClipState* state = p->State(clipName)) state->SetSpeed(1);
  p->Play(clipName);
}

// Tests before it yields, so when nothing plays after the request the routine ends without
// spending a frame.
Platform::Routine LMAnimationUtil::PlayRoutine(std::string clipName) {
  Play(clipName);
  while (IsPlaying()) co_await Platform::NextFrame{};
}

void LMAnimationUtil::ShowInstantAnimEnd(const std::string& animName) {
  Platform::ClipPlayer* p = animation.get();
  if (!p) return;
  if (Platform::ClipState* state = p->State(animName)) {
    // A 0.5 s clip is put at 0.5 s, and speed 0 keeps it from running on from there.
    state->SetTime(state->length());
    state->SetSpeed(0);
  }
  p->Play(animName);
}

void MoveToAnimationWrapper::MoveTo(float x, float y) {
  Platform::Tweens::MoveX(gameObject(), x, duration).SetEase(curveX);
  Platform::Tweens::MoveY(gameObject(), y, duration).SetEase(curveY);
}

void MoveToAnimationWrapper::Move() { MoveTo(defaultSafePositionX, defaultSafePositionY); }
void MoveToAnimationWrapper::MoveBack() { MoveTo(safePositionX, safePositionY); }

}  // namespace Tillbrook::Game

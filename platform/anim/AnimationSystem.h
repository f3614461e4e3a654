#pragma once
// The animation side of one engine: tweens (tween phase), then animators, clip players, skeletons
// and particles (clip phase, in that order), then late-frame motions (after every LateUpdate).
// Components register while enabled; an object that is inactive does not animate, and resumes
// where it was when it becomes active again.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

class Engine;
class TweenCore;
class ClipPlayer;
class Animator;
class SkeletonPlayer;
class ParticleSystem;

// Components updated by a system; removal during an update leaves a hole filled afterwards.
template <class T>
class ComponentList {
 public:
  void Add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void Remove(T* c) {
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it == items_.end()) return;
    if (iterating_) {
      *it = nullptr;
      holes_ = true;
    } else {
      items_.erase(it);
    }
  }
  template <class F>
  void ForEach(F&& f) {
    iterating_ = true;
    const size_t n = items_.size();  // added during the pass: next frame
    for (size_t i = 0; i < n; ++i)
      if (T* c = items_[i]) f(*c);
    iterating_ = false;
    if (holes_) {
      items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
      holes_ = false;
    }
  }
  size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  bool iterating_ = false;
  bool holes_ = false;
};

class AnimationSystem {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem();
  static AnimationSystem& Get(Engine& engine);
  static AnimationSystem* Find(Engine& engine);
  static AnimationSystem& Current();
  static AnimationSystem* FindCurrent();

  // Tweens start being advanced at the next tween phase.
  void AddTween(std::shared_ptr<TweenCore> tween);
  size_t TweenCount() const;
  void KillAllTweens();
  int KillTweensOf(const SceneObject* target);

  ComponentList<ClipPlayer> clips;
  ComponentList<Animator> animators;
  ComponentList<SkeletonPlayer> skeletons;
  ComponentList<ParticleSystem> particles;

  uint64_t AddLateMotion(Handle<Component> owner, bool hasOwner, std::function<void()> motion);
  bool RemoveLateMotion(uint64_t id);
  bool HasLateMotion(uint64_t id) const;
  size_t LateMotionCount() const;
  // Whether anything moves on its own: a tween, a playing clip, a skeleton with an animation,
  // particles, a late-frame motion. While it does, the engine's loop keeps the frame rate.
  // Seconds until an animation needs the next frame: 0 while anything moves, later for players
  // that only time events, Engine::kNever when nothing plays.
  double SecondsUntilNeeded() const;
  bool Animating() const;

 private:
  void UpdateTweens(float dt, float realDt);
  void UpdateClips(float dt, float realDt);
  void RunLateMotions();

  struct LateEntry {
    uint64_t id;
    Handle<Component> owner;
    bool hasOwner;
    std::function<void()> motion;
    bool removed = false;
  };
  Engine& engine_;
  std::vector<std::shared_ptr<TweenCore>> tweens_, pending_;
  std::vector<std::shared_ptr<LateEntry>> late_;
  uint64_t nextLateId_ = 1;
  bool updatingTweens_ = false;
  Subscription tweenPhase_, clipPhase_, latePhase_;
  HandlerId wake_ = 0;
};

}  // namespace Platform

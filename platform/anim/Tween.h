#pragma once
// Tweens and sequences, advanced once a frame in the engine's tween phase (game time, or real time
// when asked). A tween never completes inside the call that makes or starts it: a 0 s tween
// completes at the next update. Kill() stops a tween without completing it (no OnComplete). A tween
// with a target object stops silently once that object is destroyed.
//
// Single tweens play as soon as they are made; a sequence plays when Play() is called. Tweens put
// into a sequence are played by it: their start values are taken when the sequence reaches them.
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Ease.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

class TweenCore;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // An ease curve over normalised time (value 0 at the start, 1 at the end, or beyond).
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  // loops < 0: forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Real time: not slowed or stopped by the engine's time scale.
  Tween& SetRealTime(bool realTime = true);
  Tween& SetTarget(Handle<SceneObject> target);
  Tween& SetId(std::string id);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  // Called when the tween ends by a kill (not by completing).
  Tween& OnKill(std::function<void()> callback);

  void Play();
  void Pause();
  void Kill();

  // Made and neither completed nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsKilled() const;
  // One loop's length with the delay left out; a sequence's covers all it holds.
  float Duration() const;
  float Elapsed() const;
  const std::string& id() const;

  bool valid() const { return core_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  // The tween starts when the sequence's time reaches atPosition (seconds from the sequence's start).
  Sequence& Insert(float atPosition, Tween tween);
  // After everything so far.
  Sequence& Append(Tween tween);
  // At the start of the last appended tween.
  Sequence& Join(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);
  Sequence& AppendCallback(std::function<void()> callback);

 private:
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
};

// Tweens that run now, and settings.
class TweenSettings {
 public:
  static size_t ActiveCount();
  static void KillAll();
  // Kills every tween whose target is this object; the number killed.
  static int KillTweensOf(const SceneObject& target);
};

}  // namespace Platform

#pragma once
// The state behind a Tween handle; for the animation code of this folder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"

namespace Platform {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  enum class State { Waiting, Playing, Paused, Completed, Killed };
  virtual ~TweenCore() = default;

  // Captures start values (when the tween first runs).
  virtual void Startup() {}
  // Writes the value for an eased position within a loop.
  virtual void Apply(float eased, int loop) {}
  // One loop's length.
  virtual float LoopLength() const { return duration; }
  // A sequence's children see its time; plain tweens ignore this.
  virtual void SequenceTime(float) {}
  virtual bool IsSequence() const { return false; }
  // Whether the tween's objects are gone (it then stops silently).
  bool TargetLost() const { return hasTarget && !target; }

  // Total time with delay and loops; infinite for endless loops.
  float TotalLength() const;
  // Moves to local time t (delay included) and writes values; fires OnUpdate. Returns true at the end.
  bool Render(float t);
  // Advances a playing standalone tween; false once it has ended (completed or killed).
  bool Advance(float dt);
  void Complete();
  void KillNow();

  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  std::shared_ptr<AnimationCurve> curve;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  Handle<SceneObject> target;
  bool hasTarget = false;
  std::string id;
  std::function<void()> onUpdate, onComplete, onKill;

  State state = State::Waiting;
  bool started = false;
  bool nested = false;  // played by a sequence
  float elapsed = 0;
};

}  // namespace Platform

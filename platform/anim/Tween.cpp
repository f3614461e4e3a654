/*
 * Runs tweens: a Tween is a handle that sets up and steers a shared TweenCore, and the core turns
 * elapsed time into values. Advance adds the frame time, Render maps it through delay, loops and
 * ease, and Complete closes the tween. A sequence is itself a core, which renders its children at
 * its own time instead of having them advanced. Complete and KillNow do nothing on a core that has
 * already ended. Handles without a core accept calls and ignore them.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/TweenCore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// An exception from a user callback is logged here, so it does not break off the render or
// completion that made the call. This covers types derived from std::exception.
void Call(const std::function<void()>& f, const char* what) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception("Tween:", std::string(what) + ": " + e.what());
  }
}

}  // namespace

// ---- TweenCore ----

float TweenCore::TotalLength() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  // The delay is waited once, not per loop: delay 0.5, length 2 and 3 loops give 6.5.
  return delay + LoopLength() * static_cast<float>(std::max(1, loops));
}

// t counts from the start of the delay. True means the last loop has reached its end, and the
// caller must then call Complete.
bool TweenCore::Render(float t) {
  if (t < delay) return false;
  // Startup waits until the delay has passed and runs once, so later loops reuse what it set up.
  if (!started) {
    started = true;
    Startup();
  }
  const float len = LoopLength();
  const float local = t - delay;
  const int count = loops < 0 ? -1 : std::max(1, loops);
  bool done = false;
  int loop = 0;
  float p = 1;
  // A zero length would divide by zero below. It ends at once with p = 1, even when loops is
  // negative.
  if (len <= 0) {
    done = true;
    loop = count > 0 ? count - 1 : 0;
  } else if (count > 0 && local >= len * static_cast<float>(count)) {
    done = true;
    // p stays 1 here, so a late frame still lands on the exact end. With Yoyo and 2 loops, loop is
    // 1 and p flips to 0, the starting side.
    loop = count - 1;
  } else {
    loop = static_cast<int>(std::floor(local / len));
    // Example: delay 0.5, length 2 and t = 3 give local 2.5, loop 1 and p 0.25, which Yoyo turns
    // into 0.75.
    p = (local - len * static_cast<float>(loop)) / len;
  }
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) p = 1 - p;
  // A sequence takes plain time: its own ease and curve are not used, and its children apply
  // theirs.
  if (IsSequence()) {
    SequenceTime(p * len);
  } else {
    const float eased = curve ? curve->Evaluate(p) : EvaluateEase(ease, p);
    Apply(eased, loopType == LoopType::Incremental ? loop : 0);
  }
  Call(onUpdate, "OnUpdate");
  return done;
}

void TweenCore::Complete() {
  if (state == State::Completed || state == State::Killed) return;
  // Set before the callback, so a Kill from inside it does nothing. keep holds the core in case
  // the callback drops the last handle.
  state = State::Completed;
  auto keep = shared_from_this();
  Call(onComplete, "OnComplete");
}

void TweenCore::KillNow() {
  if (state == State::Completed || state == State::Killed) return;
  state = State::Killed;
  auto keep = shared_from_this();
  Call(onKill, "OnKill");
}

// False means the tween is over. A waiting or paused one returns true with elapsed unchanged, so
// it goes on from where it stood.
bool TweenCore::Advance(float dt) {
  if (state == State::Killed || state == State::Completed) return false;
  if (state != State::Playing) return true;
  // The state is set directly rather than through KillNow, so OnKill does not run.
  if (TargetLost()) {
    // The object is gone: stop without a word, and without completing.
    state = State::Killed;
    return false;
  }
  elapsed += dt;
  if (elapsed < delay) return true;
  const bool done = Render(elapsed);
  if (state == State::Killed) return false;  // killed by its own update
  if (done) {
    Complete();
    return false;
  }
  return true;
}

// ---- Tween handle ----

Tween& Tween::SetEase(Ease e) {
  if (core_) {
    core_->ease = e;
    // Render prefers a curve to ease, so an old curve must go for the new ease to count.
    core_->curve.reset();
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& c) {
  if (core_) core_->curve = std::make_shared<AnimationCurve>(c);
  return *this;
}
Tween& Tween::SetDelay(float s) {
  // Negative, NaN and infinite delays become 0.
  if (core_) core_->delay = std::isfinite(s) && s > 0 ? s : 0;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRealTime(bool r) {
  if (core_) core_->realTime = r;
  return *this;
}
Tween& Tween::SetTarget(Handle<SceneObject> t) {
  if (core_) {
    // Read before the move below, after which t may be empty.
    core_->hasTarget = static_cast<bool>(t);
    core_->target = std::move(t);
  }
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> cb) {
  if (core_) core_->onUpdate = std::move(cb);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> cb) {
  if (core_) core_->onComplete = std::move(cb);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> cb) {
  if (core_) core_->onKill = std::move(cb);
  return *this;
}

void Tween::Play() {
  // A nested tween follows its sequence's time, so Play leaves it alone.
  if (!core_ || core_->nested) return;
  if (core_->state == TweenCore::State::Waiting || core_->state == TweenCore::State::Paused)
    core_->state = TweenCore::State::Playing;
}

void Tween::Pause() {
  if (core_ && core_->state == TweenCore::State::Playing) core_->state = TweenCore::State::Paused;
}

void Tween::Kill() {
  if (core_) core_->KillNow();
}

bool Tween::IsActive() const {
  return core_ && core_->state != TweenCore::State::Completed && core_->state != TweenCore::State::Killed;
}
bool Tween::IsPlaying() const { return core_ && core_->state == TweenCore::State::Playing; }
bool Tween::IsComplete() const { return core_ && core_->state == TweenCore::State::Completed; }
bool Tween::IsKilled() const { return core_ && core_->state == TweenCore::State::Killed; }
float Tween::Duration() const { return core_ ? core_->LoopLength() : 0; }
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0; }
const std::string& Tween::id() const {
  // The function returns a reference, so an empty handle needs a string that outlives the call.
  static const std::string empty;
  return core_ ? core_->id : empty;
}

// ---- Sequence ----

namespace {

class SequenceCore : public TweenCore {
 public:
  struct Child {
    float start;
    std::shared_ptr<TweenCore> tween;
    bool ended = false;
  };
  struct Callback {
    float time;
    std::function<void()> fn;
    bool fired = false;
  };
  std::vector<Child> children;
  std::vector<Callback> callbacks;
  float length = 0;
  // Where Join puts the next tween. Insert, Append and Join move it; intervals and callbacks do
  // not.
  float lastStart = 0;
  float previous = -1;  // the time of the last render; callbacks fire when time passes them

  bool IsSequence() const override { return true; }
  float LoopLength() const override { return length; }

  void SequenceTime(float t) override {
    if (t < previous) {
      // A new loop: everything runs again from the start.
      for (auto& c : children) c.ended = false;
      for (auto& c : callbacks) c.fired = false;
      previous = -1;
    }
    // Code called below may kill the sequence or drop its last handle: self keeps it alive, and
    // both loops stop once the state is Killed.
    auto self = shared_from_this();
    for (size_t i = 0; i < children.size() && state != State::Killed; ++i) {
      Child& c = children[i];
      if (c.ended || c.tween->state == State::Killed) continue;
      if (c.tween->TargetLost()) {
        c.tween->state = State::Killed;  // its object is gone: the rest goes on
        continue;
      }
      const float local = t - c.start;
      if (local < 0) continue;
      const float total = c.tween->TotalLength();
      // The time is capped so that overshoot still gives the end value: a 0.5 s child at 1, seen
      // at t = 1.6, renders at 0.5. The second test below ends the child even if rounding keeps
      // Render from reporting it done.
      const bool done = c.tween->Render(std::min(local, total));
      if (done || local >= total) {
        c.ended = true;
        c.tween->Complete();
      }
    }
    // Callbacks come after the children, so one placed at a tween's end runs with the final value
    // already applied.
    for (size_t i = 0; i < callbacks.size() && state != State::Killed; ++i) {
      Callback& cb = callbacks[i];
      if (cb.fired || cb.time > t) continue;
      cb.fired = true;
      Call(cb.fn, "InsertCallback");
    }
    previous = t;
  }
};

// The cast is unchecked. It relies on Sequence's constructor from a core being private and on
// Create passing it a SequenceCore.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) { return static_cast<SequenceCore*>(c.get()); }

}  // namespace

Sequence Sequence::Create() {
  auto core = std::make_shared<SequenceCore>();
  core->state = TweenCore::State::Waiting;  // plays when Play() is called
  if (Engine::HasCurrent()) AnimationSystem::Get(Engine::Current()).AddTween(core);
  return Sequence(core);
}

Sequence& Sequence::Insert(float at, Tween tween) {
  // A sequence put into itself would render itself without end.
  if (!core_ || !tween.core() || tween.core() == core_) return *this;
  auto child = tween.core();
  if (child->nested) {
    Log::Warning("Tween:", "a tween can be in one sequence only; not inserted again");
    return *this;
  }
  if (!std::isfinite(at) || at < 0) at = 0;
  child->nested = true;  // the manager lets go of it; the sequence plays it
  // A nested sequence starts out Waiting and Play ignores nested tweens, so the state is set here.
  child->state = TweenCore::State::Playing;
  auto* s = AsSequence(core_);
  s->children.push_back({at, child});
  s->lastStart = at;
  // The child is measured once, so set its delay and loops before inserting it. With length 2,
  // appending a 1 s tween with a 0.5 s delay gives 3.5. An endless child leaves length as it is.
  const float total = child->TotalLength();
  if (std::isfinite(total)) s->length = std::max(s->length, at + total);
  return *this;
}

Sequence& Sequence::Append(Tween tween) { return core_ ? Insert(AsSequence(core_)->length, std::move(tween)) : *this; }

Sequence& Sequence::Join(Tween tween) { return core_ ? Insert(AsSequence(core_)->lastStart, std::move(tween)) : *this; }

Sequence& Sequence::AppendInterval(float seconds) {
  if (core_ && std::isfinite(seconds) && seconds > 0) AsSequence(core_)->length += seconds;
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> cb) {
  if (!core_) return *this;
  if (!std::isfinite(at) || at < 0) at = 0;
  auto* s = AsSequence(core_);
  s->callbacks.push_back({at, std::move(cb)});
  // Stretching length lets the sequence's time reach a callback placed after the last tween.
  s->length = std::max(s->length, at);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> cb) {
  return core_ ? InsertCallback(AsSequence(core_)->length, std::move(cb)) : *this;
}

// ---- settings ----

size_t TweenSettings::ActiveCount() {
  auto* a = AnimationSystem::FindCurrent();
  return a ? a->TweenCount() : 0;
}

void TweenSettings::KillAll() {
  if (auto* a = AnimationSystem::FindCurrent()) a->KillAllTweens();
}

int TweenSettings::KillTweensOf(const SceneObject& target) {
  // With no current animation system there are no tweens to kill, so the count is 0.
  auto* a = AnimationSystem::FindCurrent();
  return a ? a->KillTweensOf(&target) : 0;
}

}  // namespace Platform

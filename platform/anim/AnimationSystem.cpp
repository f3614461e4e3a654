/*
 * Runs an engine's animation work by subscribing to its tween, clip and late-frame phases, and
 * tells the engine through a wake source how soon the next frame is needed. New tweens wait in a
 * pending list until the next tween phase, so the running loop never sees its list grow. Kills and
 * late motions walk copies of the shared lists, which lets entries come and go meanwhile. The
 * LateFrame functions forward to the current engine's system; removing and querying accept that
 * there is none.
 */
#include "platform/anim/AnimationSystem.h"

#include <exception>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/LateFrame.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/anim/TweenCore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/EngineService.h"

namespace Platform {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  tweenPhase_ = engine.tweenPhase.Subscribe([this](float dt, float real) { UpdateTweens(dt, real); });
  clipPhase_ = engine.clipPhase.Subscribe([this](float dt, float real) { UpdateClips(dt, real); });
  latePhase_ = engine.lateFramePhase.Subscribe([this] { RunLateMotions(); });
  wake_ = engine.AddWakeSource([this] { return SecondsUntilNeeded(); }, "animations");
}

// The wake source captures this and is known to the engine only by id, so it has to be withdrawn
// before the object goes.
AnimationSystem::~AnimationSystem() { engine_.RemoveWakeSource(wake_); }

// Tests what needs a frame at once first and returns 0 on the first hit; only skeletons can answer
// with a later time.
double AnimationSystem::SecondsUntilNeeded() const {
  if (TweenCount() > 0 || !late_.empty()) return 0;
  bool any = false;
  // ForEach is not const, since it marks the list as being walked and closes holes afterwards; the
  // components themselves are only queried here.
  auto& self = const_cast<AnimationSystem&>(*this);
  self.clips.ForEach([&](ClipPlayer& p) { any = any || (p.isActiveAndEnabled() && p.IsPlaying()); });
  if (any) return 0;
  self.particles.ForEach([&](ParticleSystem& p) { any = any || (p.isActiveAndEnabled() && p.AnyAlive()); });
  if (any) return 0;
  double best = Engine::kNever;
  const double scale = engine_.timeScale();
  self.skeletons.ForEach([&](SkeletonPlayer& s) {
    if (best <= 0 || !s.isActiveAndEnabled() || !s.IsAnimating()) return;
    const double due = s.SecondsUntilNeeded();
    if (due <= 0) {
      best = 0;
      return;
    }
    // A skeleton on game time reports game seconds, which are turned into real ones: 1 s at time
    // scale 0.5 is 2 s away. At scale 0 it would never come due, so it asks for no wake-up.
    if (s.useRealTime)
      best = std::min(best, due);
    else if (scale > 0)
      best = std::min(best, due / scale);
  });
  return best;
}

// Unlike SecondsUntilNeeded, this counts a skeleton as moving even if its next frame is due only
// later.
bool AnimationSystem::Animating() const {
  if (TweenCount() > 0 || !late_.empty()) return true;
  bool any = false;
  auto& self = const_cast<AnimationSystem&>(*this);
  self.clips.ForEach([&](ClipPlayer& p) { any = any || (p.isActiveAndEnabled() && p.IsPlaying()); });
  if (any) return true;
  self.skeletons.ForEach([&](SkeletonPlayer& s) { any = any || (s.isActiveAndEnabled() && s.IsAnimating()); });
  if (any) return true;
  self.particles.ForEach([&](ParticleSystem& p) { any = any || (p.isActiveAndEnabled() && p.AnyAlive()); });
  return any;
}

AnimationSystem& AnimationSystem::Get(Engine& engine) { return EngineService<AnimationSystem>::Get(engine); }
AnimationSystem* AnimationSystem::Find(Engine& engine) { return EngineService<AnimationSystem>::Find(engine); }
AnimationSystem& AnimationSystem::Current() { return Get(Engine::Current()); }
AnimationSystem* AnimationSystem::FindCurrent() { return EngineService<AnimationSystem>::FindCurrent(); }

void AnimationSystem::AddTween(std::shared_ptr<TweenCore> t) { pending_.push_back(std::move(t)); }

// Includes tweens still pending. Nested ones are left out, as this system does not advance them,
// and so are ended ones that have not been swept yet.
size_t AnimationSystem::TweenCount() const {
  size_t n = 0;
  for (const auto& v : {&tweens_, &pending_})
    for (const auto& t : *v)
      if (!t->nested && t->state != TweenCore::State::Completed && t->state != TweenCore::State::Killed) ++n;
  return n;
}

void AnimationSystem::KillAllTweens() {
  // Works on a copy, so the walk stays valid even if a kill changes the lists. The killed entries
  // are not erased here; UpdateTweens does that.
  auto all = tweens_;
  all.insert(all.end(), pending_.begin(), pending_.end());
  for (auto& t : all)
    if (!t->nested) t->KillNow();
}

int AnimationSystem::KillTweensOf(const SceneObject* target) {
  int n = 0;
  auto all = tweens_;
  all.insert(all.end(), pending_.begin(), pending_.end());
  for (auto& t : all) {
    // hasTarget keeps tweens that were never given a target from matching. Nested tweens are
    // neither killed directly nor counted.
    if (t->nested || !t->hasTarget || t->target.get() != target) continue;
    if (t->state == TweenCore::State::Completed || t->state == TweenCore::State::Killed) continue;
    t->KillNow();
    ++n;
  }
  return n;
}

void AnimationSystem::UpdateTweens(float dt, float realDt) {
  // Tweens made before this phase join now; those made during it wait for the next frame.
  if (!pending_.empty()) {
    for (auto& t : pending_) tweens_.push_back(std::move(t));
    pending_.clear();
  }
  const size_t n = tweens_.size();
  bool finished = false;
  for (size_t i = 0; i < n; ++i) {
    // This reference points into tweens_, so nothing may be appended to that vector during the
    // loop; AddTween writes to pending_ for that reason.
    const auto& t = tweens_[i];
    // A tween can become nested after it was added; it is then skipped here and swept out below.
    if (t->nested) {
      finished = true;
      continue;
    }
    if (!t->Advance(t->realTime ? realDt : dt)) finished = true;
  }
  if (finished) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::shared_ptr<TweenCore>& t) {
                                   return t->nested || t->state == TweenCore::State::Completed ||
                                          t->state == TweenCore::State::Killed;
                                 }),
                  tweens_.end());
  }
}

void AnimationSystem::UpdateClips(float dt, float realDt) {
  // Animators go first: a state entered now starts its clip before the clip players advance, so
  // the clip moves in the same frame.
  animators.ForEach([&](Animator& a) { a.Evaluate(); });
  clips.ForEach([&](ClipPlayer& p) { p.Advance(dt, realDt); });
  skeletons.ForEach([&](SkeletonPlayer& s) { s.Advance(dt, realDt); });
  particles.ForEach([&](ParticleSystem& p) { p.Simulate(dt, realDt); });
}

// Ids count up from 1, so 0 is never handed out. hasOwner tells a motion without an owner from one
// whose owner has since gone.
uint64_t AnimationSystem::AddLateMotion(Handle<Component> owner, bool hasOwner, std::function<void()> motion) {
  auto e = std::make_shared<LateEntry>();
  e->id = nextLateId_++;
  e->owner = std::move(owner);
  e->hasOwner = hasOwner;
  e->motion = std::move(motion);
  late_.push_back(e);
  return e->id;
}

bool AnimationSystem::RemoveLateMotion(uint64_t id) {
  for (auto it = late_.begin(); it != late_.end(); ++it) {
    // Erasing alone would not be enough: a running RunLateMotions holds the same entry in its
    // snapshot and skips it only because of the removed flag.
    if ((*it)->id == id && !(*it)->removed) {
      (*it)->removed = true;
      late_.erase(it);
      return true;
    }
  }
  return false;
}

bool AnimationSystem::HasLateMotion(uint64_t id) const {
  for (const auto& e : late_)
    if (e->id == id && !e->removed) return true;
  return false;
}

size_t AnimationSystem::LateMotionCount() const { return late_.size(); }

void AnimationSystem::RunLateMotions() {
  // Motions may add or remove others while they run. One added now is not in the snapshot and
  // first runs in the next late phase.
  const auto snapshot = late_;
  bool dead = false;
  for (const auto& e : snapshot) {
    if (e->removed) continue;
    // A motion whose owner is gone is dropped without being called; the erase waits until the loop
    // is over.
    if (e->hasOwner && !e->owner) {
      e->removed = true;
      dead = true;
      continue;
    }
    // A motion that throws a std::exception is logged and stays registered, and the ones after it
    // still run.
    try {
      e->motion();
    } catch (const std::exception& ex) {
      Log::Exception("Anim:", std::string("late-frame motion: ") + ex.what());
    }
  }
  if (dead) late_.erase(std::remove_if(late_.begin(), late_.end(), [](const auto& e) { return e->removed; }), late_.end());
}

// ---- LateFrame ----

LateFrame::Id LateFrame::Add(Component& owner, std::function<void()> motion) {
  return AnimationSystem::Current().AddLateMotion(SceneObject::HandleOf(&owner), true, std::move(motion));
}

LateFrame::Id LateFrame::Add(std::function<void()> motion) {
  return AnimationSystem::Current().AddLateMotion({}, false, std::move(motion));
}

bool LateFrame::Remove(Id id) {
  auto* a = AnimationSystem::FindCurrent();
  return a && a->RemoveLateMotion(id);
}

bool LateFrame::Contains(Id id) {
  auto* a = AnimationSystem::FindCurrent();
  return a && a->HasLateMotion(id);
}

size_t LateFrame::Count() {
  auto* a = AnimationSystem::FindCurrent();
  return a ? a->LateMotionCount() : 0;
}

}  // namespace Platform

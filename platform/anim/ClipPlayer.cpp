/*
 * Moves playing clips once a frame, poses the object from their curves, then fires the events the
 * movement crossed. Advance hands playing states to Step, which finds the new time for the wrap
 * mode, calls SampleState to write the pose and Fire to dispatch events. SampleState has Resolve
 * bind the curves to scene objects on the first sample after a Play. Event handlers run in the
 * middle of a step and may restart, stop or move the clip; such changes raise the state's
 * generation_, and a step that sees another number than it started with returns at once.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipBindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// True only the first time a key is seen, so a fault met every frame is logged once. Callers join
// the parts of a key with line breaks to keep different combinations apart.
bool WarnOnce(const std::string& key) {
  static std::set<std::string> said;
  return said.insert(key).second;
}

}  // namespace

void ClipState::SetTime(float t) {
  time_ = std::isfinite(t) ? t : 0;
  inclusive_ = true;
  ++generation_;
}

// Step and Fire copy this shared flag before running handlers; the copy outlives the player and
// shows when a handler destroyed it, and with it the states it owns.
ClipPlayer::ClipPlayer() : alive_(std::make_shared<bool>(true)) {}
ClipPlayer::~ClipPlayer() { *alive_ = false; }

ClipState* ClipPlayer::AddClip(std::shared_ptr<const ClipAsset> clip, std::string name) {
  if (!clip) return nullptr;
  if (name.empty()) name = clip->name();
  auto s = std::make_unique<ClipState>();
  s->name_ = name;
  s->length_ = clip->length();
  s->wrap_ = clip->wrap();
  s->clip_ = std::move(clip);
  ClipState* raw = s.get();
  // A clip of the same name is replaced in its slot. The old state is destroyed, so ClipState
  // pointers to it become invalid, and the new one starts stopped at time 0.
  for (auto& existing : states_) {
    if (existing->name_ == name) {
      existing = std::move(s);
      return raw;
    }
  }
  states_.push_back(std::move(s));
  if (default_.empty()) default_ = name;
  return raw;
}

bool ClipPlayer::RemoveClip(const std::string& name) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == name; });
  if (it == states_.end()) return false;
  states_.erase(it);
  return true;
}

bool ClipPlayer::HasClip(const std::string& name) const { return State(name) != nullptr; }

ClipState* ClipPlayer::State(const std::string& name) {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

const ClipState* ClipPlayer::State(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

const std::vector<ClipEvent>* ClipPlayer::EventsOf(const ClipPlayer* player, const std::string& clip) {
  if (!player) return nullptr;
  const ClipState* s = player->State(clip);
  return s ? &s->clip().events() : nullptr;
}

bool ClipPlayer::Play() { return Play(default_); }

bool ClipPlayer::Play(const std::string& name) {
  ClipState* s = State(name);
  if (!s) {
    if (WarnOnce(gameObject().name() + "\n" + name))
      Log::Warning("Anim:", gameObject().name() + " has no clip \"" + name + "\"; nothing plays");
    return false;
  }
  for (auto& other : states_)
    if (other.get() != s && other->playing_) {
      other->playing_ = false;
      ++other->generation_;
    }
  s->playing_ = true;
  s->inclusive_ = true;
  s->resolved_ = false;  // the object's children may have changed since the last play
  ++s->generation_;
  return true;
}

void ClipPlayer::Stop() {
  for (auto& s : states_) {
    if (!s->playing_) continue;
    s->playing_ = false;
    ++s->generation_;
  }
}

void ClipPlayer::Stop(const std::string& name) {
  if (ClipState* s = State(name); s && s->playing_) {
    s->playing_ = false;
    ++s->generation_;
  }
}

void ClipPlayer::Rewind(const std::string& name) {
  if (ClipState* s = State(name)) {
    s->SetTime(0);
    // Without this a ping-pong clip rewound on its way back would go on playing against its speed.
    s->turned_ = false;
  }
}

bool ClipPlayer::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
  const ClipState* s = State(name);
  return s && s->playing_;
}

void ClipPlayer::OnEnable() {
  AnimationSystem::Get(Engine::Current()).clips.Add(this);
  if (playAutomatically) {
    // Looking the state up first keeps a player without a default clip from logging a warning.
    // SetTime comes before Play because Play resumes from the current time.
    if (ClipState* s = State(default_)) {
      s->SetTime(0);
      Play(default_);
    }
  }
}

void ClipPlayer::OnDisable() {
  if (!Engine::HasCurrent()) return;
  if (auto* a = AnimationSystem::Find(Engine::Current())) a->clips.Remove(this);
}

// Groups the curves into channels, one per target object and property group, so that up to four
// axes are written in one call. Missing targets are skipped and not looked for again until the
// next Play, because resolved_ is set regardless.
void ClipPlayer::Resolve(ClipState& s) {
  s.channels_.clear();
  s.resolved_ = true;
  const auto& curves = s.clip_->curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    const ClipCurve& c = curves[i];
    SceneObject* target = c.path.empty() ? &gameObject() : gameObject().Find(c.path);
    if (!target) {
      if (WarnOnce(s.name_ + "\n" + gameObject().name() + "\n" + c.path))
        Log::Warning("Anim:", "clip \"" + s.name_ + "\" on " + gameObject().name() + ": no child \"" + c.path +
                                  "\"; its curves are skipped");
      continue;
    }
    Component* comp = nullptr;
    if (c.group->needsComponent) {
      comp = c.group->find ? c.group->find(*target) : nullptr;
      if (!comp) {
        if (WarnOnce(s.name_ + "\n" + gameObject().name() + "\n" + c.path + "\n" + c.component))
          Log::Warning("Anim:",
                       "clip \"" + s.name_ + "\": " + target->name() + " has no " + c.component + "; its curves are skipped");
        continue;
      }
    }
    ClipState::Channel* ch = nullptr;
    for (auto& x : s.channels_)
      if (x.group == c.group && x.object.get() == target) ch = &x;
    if (!ch) {
      s.channels_.emplace_back();
      ch = &s.channels_.back();
      ch->object = target->handle();
      if (comp) ch->component = SceneObject::HandleOf(comp);
      ch->group = c.group;
    }
    // Curves for axes 0 and 2 give mask 1 + 4 = 5. The axis has to be 0 to 3; a later curve for
    // the same axis replaces the earlier one.
    ch->mask |= 1u << c.axis;
    ch->curves[c.axis] = static_cast<int>(i);
  }
}

void ClipPlayer::SampleState(ClipState& s, float t) {
  if (!s.resolved_) Resolve(s);
  const auto& curves = s.clip_->curves();
  for (const auto& ch : s.channels_) {
    // Handles give null once the object or component is destroyed, so its channel is passed over
    // while the others still play.
    SceneObject* o = ch.object.get();
    if (!o) continue;
    Component* c = nullptr;
    if (ch.group->needsComponent) {
      c = ch.component.get();
      if (!c) continue;
    }
    // Axes without a curve stay 0 here; the mask tells write which entries hold curve values.
    float v[4] = {0, 0, 0, 0};
    for (int a = 0; a < 4; ++a)
      if (ch.curves[a] >= 0) v[a] = curves[static_cast<size_t>(ch.curves[a])].curve.Evaluate(t);
    ch.group->write(*o, c, v, ch.mask);
  }
}

void ClipPlayer::Sample() {
  for (auto& s : states_)
    if (s->playing_) SampleState(*s, s->time_);
}

void ClipPlayer::Dispatch(const ClipEvent& e, ClipState& s) {
  bool handled = false;
  const auto comps = gameObject().components();
  for (const auto& c : comps) {
    if (!c->IsAlive()) continue;
    if (auto* r = dynamic_cast<ClipEventReceiver*>(c.get())) {
      try {
        // The call stands before the || so that every receiver gets the event, even after one has
        // handled it.
        handled = r->OnClipEvent(e) || handled;
      } catch (const std::exception& ex) {
        Log::Exception("Anim:", "clip event " + e.functionName + " of \"" + s.name_ + "\": " + ex.what());
        // A receiver that threw did exist, so the "no receiver" warning below must not appear as
        // well.
        handled = true;
      }
    }
  }
  if (!eventFired.Empty()) {
    handled = true;
    eventFired.Invoke(e, s);
  }
  if (!handled && WarnOnce("receiver\n" + s.name_ + "\n" + e.functionName))
    Log::Warning("Anim:", "clip \"" + s.name_ + "\" event " + e.functionName + " has no receiver on " + gameObject().name());
}

bool ClipPlayer::Fire(ClipState& s, float from, float to, bool forward, bool inclusiveStart, bool inclusiveEnd) {
  const auto& events = s.clip_->events();
  if (events.empty()) return true;
  // Hold the clip: a handler may replace it or remove this state.
  auto clip = s.clip_;
  auto alive = alive_;
  const uint64_t gen = s.generation_;
  // Steps pass an exclusive start and an inclusive end, so neighbouring steps do not share an
  // event: after a step to 0.5, the next covers 0.5 < t <= 0.7, and an event at 0.5 fires once.
  auto inRange = [&](float t) {
    if (t > s.length_) return false;
    if (forward) return (inclusiveStart ? t >= from : t > from) && (inclusiveEnd ? t <= to : t < to);
    return (inclusiveStart ? t <= from : t < from) && (inclusiveEnd ? t >= to : t > to);
  };
  const size_t n = clip->events().size();
  for (size_t k = 0; k < n; ++k) {
    // Events fire in stored order, or in reverse order when playing backwards, so the clip has to
    // list them by ascending time.
    const ClipEvent& e = forward ? clip->events()[k] : clip->events()[n - 1 - k];
    if (!inRange(e.time)) continue;
    Dispatch(e, s);
    // The flag is tested first because the state is gone together with the player.
    if (!*alive || s.generation_ != gen) return false;
  }
  return true;
}

void ClipPlayer::Step(ClipState& s, float d) {
  const float len = s.length_;
  const float prev = s.time_;
  // A held clip still writes its pose but fires nothing and keeps inclusive_, so an event at the
  // start waits for the first step that moves.
  if (d == 0) {
    SampleState(s, std::clamp(prev, 0.0f, len));
    return;
  }
  const bool forward = d > 0;
  const uint64_t gen = s.generation_;
  auto alive = alive_;
  if (s.wrap_ == ClipWrap::PingPong && len > 0) return StepPingPong(s, d);
  // Clips of zero length come here whatever their wrap mode, since the loop below divides by the
  // length. With length 1, time 0.9 and d 0.3, next is cut from 1.2 to 1, events in (0.9, 1] fire,
  // and the clip stops at time 0. Backwards play from 0 ends on its first step, so set the time to
  // the length beforehand.
  if (s.wrap_ == ClipWrap::Once || len <= 0) {
    float next = prev + d;
    const bool end = forward ? next >= len : next <= 0;
    if (end) next = forward ? len : 0;
    s.time_ = next;
    SampleState(s, std::clamp(next, 0.0f, len));
    if (!*alive || s.generation_ != gen) return;
    const bool first = s.inclusive_;
    s.inclusive_ = false;
    // A handler that restarted or moved the clip has the last word: returning here skips the stop
    // below.
    if (!Fire(s, prev, next, forward, first, true)) return;
    if (end) {
      s.playing_ = false;
      s.time_ = 0;
      ++s.generation_;
    }
    return;
  }
  // Loop: walk the crossed stretches, wrapping at the ends.
  float finalTime = std::fmod(prev + d, len);
  if (finalTime < 0) finalTime += len;
  SampleState(s, finalTime);
  if (!*alive || s.generation_ != gen) return;
  float cur = prev, remaining = std::fabs(d);
  bool first = s.inclusive_;
  s.inclusive_ = false;
  // From 0.9 by 0.3 with length 1 this fires (0.9, 1] and then [0, 0.2]. At most 64 stretches fire
  // events in one step; the final time is already known and does not depend on the cap.
  for (int guard = 0; remaining > 0 && guard < 64; ++guard) {
    if (forward) {
      const float segEnd = cur + remaining;
      if (segEnd < len) {
        if (!Fire(s, cur, segEnd, true, first, true)) return;
        break;
      }
      if (!Fire(s, cur, len, true, first, true)) return;
      remaining = segEnd - len;
      cur = 0;
    } else {
      const float segEnd = cur - remaining;
      if (segEnd > 0) {
        if (!Fire(s, cur, segEnd, false, first, true)) return;
        break;
      }
      if (!Fire(s, cur, 0, false, first, true)) return;
      remaining = -segEnd;
      cur = len;
    }
    first = true;  // the wrapped-to end is crossed as play comes in
    // Forward play that lands exactly on the length rests at time 0 without having fired the
    // events there, so the next step must include them.
    if (remaining <= 0) s.inclusive_ = true;
  }
  s.time_ = finalTime;
}

void ClipPlayer::StepPingPong(ClipState& s, float d) {
  const float len = s.length_;
  // The stretches play crosses this frame, turning at each end; an end fires once, as play
  // reaches it, not again as it leaves.
  struct Leg {
    float from, to;
    bool forward, inclusiveStart;
  };
  Leg legs[64];
  int count = 0;
  float cur = std::clamp(s.time_, 0.0f, len);
  // turned_ reverses the direction given by the sign of d. With length 1, time 0.8 and d 0.5 the
  // legs are 0.8 to 1 and 1 to 0.7, and turned_ ends up true.
  bool forward = (d > 0) != s.turned_;
  bool turned = s.turned_;
  float remaining = std::fabs(d);
  bool first = s.inclusive_;
  while (remaining > 0 && count < 64) {
    const float room = forward ? len - cur : cur;
    if (remaining < room) {
      const float to = forward ? cur + remaining : cur - remaining;
      legs[count++] = {cur, to, forward, first};
      cur = to;
      break;
    }
    const float end = forward ? len : 0;
    legs[count++] = {cur, end, forward, first};
    remaining -= room;
    cur = end;
    forward = !forward;
    turned = !turned;
    first = false;
  }
  const uint64_t gen = s.generation_;
  auto alive = alive_;
  // The state is complete before any handler runs, and the legs are a local copy, so handlers read
  // the final time and their own changes are not overwritten.
  s.inclusive_ = false;
  s.time_ = cur;
  s.turned_ = turned;
  SampleState(s, cur);
  if (!*alive || s.generation_ != gen) return;
  for (int i = 0; i < count; ++i)
    if (!Fire(s, legs[i].from, legs[i].to, legs[i].forward, legs[i].inclusiveStart, true)) return;
}

void ClipPlayer::Advance(float dt, float realDt) {
  const float frame = realTime_ ? realDt : dt;
  // The size is read anew each round because handlers may add clips. A clip that a handler starts
  // further down the list already moves in this frame.
  for (size_t i = 0; i < states_.size(); ++i) {
    ClipState* s = states_[i].get();
    if (!s->playing_) continue;
    Step(*s, frame * s->speed_);
    if (!*alive_ || !isActiveAndEnabled()) return;
  }
}

}  // namespace Platform

/*
 * Builds checked animation data from JSON or from code, and plays it by time on numbered tracks.
 * Data passes from LoadFile to FromJson to Create, and a fault on the way gives nullptr plus an
 * optional message. Playing turns names into TrackEntry objects; Advance moves their time and
 * works out which events and ends were crossed. Listeners are not called on the spot: notes gather
 * in pending_, and Drain delivers them in order once the tracks are settled. An entry shares
 * ownership of its SkeletonData, so it stays usable after the player is given other data.
 */
#include "platform/anim/SkeletonPlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawContext.h"

namespace Platform {
namespace {

// Callers may pass a null error pointer when the nullptr result is enough for them.
void SkeletonPlayerSetError(std::string* e, std::string t) {
  if (e) *e = std::move(t);
}

}  // namespace

// Takes the animations by value, since it sorts their events in place. The result is built after
// the last check, so a failure hands out no half-made data.
std::shared_ptr<SkeletonData> SkeletonData::Create(std::string name, std::vector<SkeletonAnimation> animations,
                                                   std::string* error) {
  std::set<std::string> names;
  for (auto& a : animations) {
    if (a.name.empty()) {
      SkeletonPlayerSetError(error, "skeleton \"" + name + "\": an animation has no name");
      return nullptr;
    }
    // FindAnimation returns the first match, so a second animation of the same name could not be
    // reached.
    if (!names.insert(a.name).second) {
      SkeletonPlayerSetError(error, "skeleton \"" + name + "\": animation \"" + a.name + "\" is there twice");
      return nullptr;
    }
    // The isfinite test is needed for NaN, which a plain < 0 lets through. A duration of 0 is
    // allowed; Advance then completes the entry on its first step.
    if (!std::isfinite(a.duration) || a.duration < 0) {
      SkeletonPlayerSetError(error, "skeleton \"" + name + "\": animation \"" + a.name + "\" has a negative duration");
      return nullptr;
    }
    for (const auto& e : a.events) {
      if (!std::isfinite(e.time) || e.time < 0 || e.time > a.duration) {
        SkeletonPlayerSetError(
            error, "skeleton \"" + name + "\": event \"" + e.name + "\" of \"" + a.name + "\" lies outside the animation");
        return nullptr;
      }
    }
    // Advance queues events in list order, so within a pass they must be sorted by time. The
    // stable sort keeps events with equal times in the order they were given.
    std::stable_sort(a.events.begin(), a.events.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
  }
  auto d = std::make_shared<SkeletonData>();
  d->name_ = std::move(name);
  d->animations_ = std::move(animations);
  return d;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const std::string& text, std::string* error) {
  using nlohmann::json;
  json j;
  try {
    j = json::parse(text);
  } catch (const std::exception& e) {
    SkeletonPlayerSetError(error, std::string("skeleton JSON does not parse: ") + e.what());
    return nullptr;
  }
  if (!j.is_object() || !j.contains("animations") || !j["animations"].is_array()) {
    SkeletonPlayerSetError(error, "a skeleton needs a list of animations");
    return nullptr;
  }
  std::vector<SkeletonAnimation> anims;
  for (const auto& a : j["animations"]) {
    if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number()) {
      SkeletonPlayerSetError(error, "a skeleton animation needs a name and a duration");
      return nullptr;
    }
    SkeletonAnimation sa;
    // A missing name becomes an empty string here, and Create then refuses the animation.
    sa.name = a.value("name", std::string());
    sa.duration = a["duration"].get<float>();
    if (a.contains("events") && a["events"].is_array()) {
      for (const auto& e : a["events"]) {
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number()) {
          SkeletonPlayerSetError(error, "skeleton animation \"" + sa.name + "\": an event has no time");
          return nullptr;
        }
        SkeletonEventData ev;
        ev.time = e["time"].get<float>();
        ev.name = e.value("name", std::string());
        // The payload fields are optional: one that is absent or of another JSON type keeps its
        // default, without an error. The parser does not count 2.0 as an integer, so it would
        // leave intValue at 0.
        if (e.contains("int") && e["int"].is_number_integer()) ev.intValue = e["int"].get<int>();
        if (e.contains("float") && e["float"].is_number()) ev.floatValue = e["float"].get<float>();
        if (e.contains("string") && e["string"].is_string()) ev.stringValue = e["string"].get<std::string>();
        sa.events.push_back(std::move(ev));
      }
    }
    anims.push_back(std::move(sa));
  }
  auto d = Create(j.value("name", std::string("skeleton")), std::move(anims), error);
  // A size that is not a pair of numbers is ignored, and the 1 by 1 default stays.
  if (d && j.contains("size") && j["size"].is_array() && j["size"].size() == 2 && j["size"][0].is_number() &&
      j["size"][1].is_number())
    d->size_ = {j["size"][0].get<float>(), j["size"][1].get<float>()};
  return d;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SkeletonPlayerSetError(error, "cannot read skeleton file " + path);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return FromJson(ss.str(), error);
}

// The pointer leads into animations_, so it is good only while this SkeletonData lives; TrackEntry
// keeps a shared_ptr beside it for that reason.
const SkeletonAnimation* SkeletonData::FindAnimation(const std::string& name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

// ---- SkeletonPlayer ----

void SkeletonPlayer::OnEnable() { AnimationSystem::Get(Engine::Current()).skeletons.Add(this); }

void SkeletonPlayer::OnDisable() {
  if (!Engine::HasCurrent()) return;
  if (auto* a = AnimationSystem::Find(Engine::Current())) a->skeletons.Remove(this);
}

// The tracks are cleared before data_ changes, so the End notes go out first, unless a Drain is
// already running, which then delivers them later.
void SkeletonPlayer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  MarkChanged();
  ClearTracks();
  data_ = std::move(data);
}

// Grows tracks_ on demand: asking an empty player for track 3 makes four tracks, 0 to 3. The
// resize can move the storage, so a Track reference taken earlier must not be used after this
// call.
SkeletonPlayer::Track& SkeletonPlayer::TrackAt(int track) {
  if (track < 0) track = 0;
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[static_cast<size_t>(track)];
}

// Makes an entry without placing it on a track. The index is clamped as in TrackAt, so
// trackIndex() agrees with the track that gets used.
std::shared_ptr<TrackEntry> SkeletonPlayer::Make(int track, const std::string& name, bool loop) {
  const SkeletonAnimation* a = data_ ? data_->FindAnimation(name) : nullptr;
  if (!a) {
    Log::Error("Anim:",
               (HasOwner() ? gameObject().name() : std::string("skeleton")) + ": no skeleton animation \"" + name + "\"");
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->data_ = data_;
  e->animation_ = a;
  e->loop_ = loop;
  e->track_ = track < 0 ? 0 : track;
  return e;
}

// carry is the track time the new entry begins with. The old entry gets Interrupt and End before
// the new one gets Start; the caller must run Drain to deliver them.
void SkeletonPlayer::Replace(Track& t, std::shared_ptr<TrackEntry> next, float carry) {
  if (t.current) {
    pending_.push_back({Note::Interrupt, t.current, {}});
    pending_.push_back({Note::End, t.current, {}});
  }
  t.current = std::move(next);
  if (t.current) {
    t.current->trackTime_ = carry;
    pending_.push_back({Note::Start, t.current, {}});
  }
}

std::shared_ptr<TrackEntry> SkeletonPlayer::SetAnimation(int track, const std::string& name, bool loop) {
  MarkChanged();
  auto e = Make(track, name, loop);
  if (!e) return nullptr;
  Track& t = TrackAt(track);
  // Queued entries have not started, so they get End alone, without Interrupt.
  for (auto& q : t.queue) pending_.push_back({Note::End, q, {}});
  t.queue.clear();
  Replace(t, e, 0);
  // Drain comes last because a listener may start an animation on a new track and so resize
  // tracks_, after which t would dangle.
  Drain();
  return e;
}

std::shared_ptr<TrackEntry> SkeletonPlayer::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  auto e = Make(track, name, loop);
  if (!e) return nullptr;
  Track& t = TrackAt(track);
  // A queue exists only behind a current entry, so finding neither means the track is idle and the
  // new entry starts at once, whatever its delay.
  const TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  if (!last) {
    Replace(t, e, 0);
    Drain();
    return e;
  }
  // delay <= 0 counts back from the end of what plays before it.
  e->delay_ = delay > 0 ? delay : std::max(0.0f, last->duration() + delay);
  // delay_ is now a point on the track time of the entry before it: after a 2 s animation, a delay
  // of -0.5 gives 1.5, and -3 is held at 0.
  t.queue.push_back(e);
  return e;
}

// Unlike TrackAt, this neither grows tracks_ nor maps a negative index to 0; both cases give
// nullptr.
std::shared_ptr<TrackEntry> SkeletonPlayer::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

void SkeletonPlayer::ClearTrack(int track) {
  MarkChanged();
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  for (auto& q : t.queue) pending_.push_back({Note::End, q, {}});
  t.queue.clear();
  if (t.current) pending_.push_back({Note::End, t.current, {}});
  t.current.reset();
  Drain();
}

void SkeletonPlayer::ClearTracks() {
  MarkChanged();
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    for (auto& q : t.queue) pending_.push_back({Note::End, q, {}});
    t.queue.clear();
    if (t.current) pending_.push_back({Note::End, t.current, {}});
    t.current.reset();
  }
  // Delivered after the last track is emptied, so an animation that a listener starts in reply is
  // not cleared by this same call.
  Drain();
}

// A call made from inside a listener returns at once, and the loop already running picks up the
// notes it added. Delivery stays in queue order and does not recurse.
void SkeletonPlayer::Drain() {
  if (draining_) return;
  draining_ = true;
  auto alive = SceneObject::HandleOf(this);
  // Listeners may set animations (adding notes) or clear the notes.
  while (!pending_.empty()) {
    // The note is taken out before the calls, since a listener may append to pending_ or clear it.
    // The pointer in p keeps the entry alive even if its track has dropped it.
    Pending p = std::move(pending_.front());
    pending_.erase(pending_.begin());
    TrackEntry& e = *p.entry;
    switch (p.note) {
      case Note::Start:
        start.Invoke(e);
        e.Start.Invoke(e);
        break;
      case Note::Interrupt:
        interrupt.Invoke(e);
        e.Interrupt.Invoke(e);
        break;
      case Note::End:
        end.Invoke(e);
        e.End.Invoke(e);
        break;
      case Note::Complete:
        complete.Invoke(e);
        e.Complete.Invoke(e);
        break;
      case Note::Event:
        event.Invoke(e, p.data);
        e.EventFired.Invoke(e, p.data);
        break;
    }
    if (HasOwner() && !alive) break;
  }
  draining_ = false;
}

bool SkeletonPlayer::IsAnimating() const {
  for (const Track& t : tracks_) {
    if (!t.queue.empty()) return true;
    if (t.current && (t.current->loop_ || !t.current->IsComplete())) return true;
  }
  return false;
}

double SkeletonPlayer::SecondsUntilNeeded() const {
  if (!timingOnly || drawPlaceholder) return 0;
  double best = std::numeric_limits<double>::infinity();
  for (const Track& t : tracks_) {
    if (!t.queue.empty()) return 0;
    if (!t.current) continue;
    const TrackEntry& e = *t.current;
    const double rate = static_cast<double>(timeScale) * e.timeScale_;
    const double dur = e.duration();
    // A stopped or backward track crosses no event, matching the d > 0 test in Advance; skipping
    // it also avoids a division by zero.
    if (rate <= 0) continue;
    if (dur <= 0) {
      if (!e.completedOnce_) return 0;
      continue;
    }
    if (!e.loop_ && e.completedOnce_) continue;
    const double now = e.trackTime_;
    // Example: duration 1, event at 0.5, track time 2.25, rate 2. base is 2, next falls from 3 to
    // 2.5, and the wait is 0.25 / 2 = 0.125 s.
    const double base = std::floor(now / dur) * dur;
    double next = base + dur;  // the end of this pass
    for (const auto& ev : e.animation().events)
      if (base + ev.time > now) next = std::min(next, base + ev.time);
    best = std::min(best, (next - now) / rate);
  }
  return best;
}

void SkeletonPlayer::Advance(float dt, float realDt) {
  const float frame = (useRealTime ? realDt : dt) * timeScale;
  // The placeholder, when drawn, and the owners who follow the track time move with every step.
  if (!timingOnly || drawPlaceholder)
    for (const Track& t : tracks_)
      if (t.current) {
        MarkChanged();
        break;
      }
  // No listener runs inside this loop, so tracks_ keeps its size and the references into it hold
  // until Drain.
  for (size_t ti = 0; ti < tracks_.size(); ++ti) {
    Track& t = tracks_[ti];
    if (!t.current) continue;
    TrackEntry& e = *t.current;
    const float d = frame * e.timeScale_;
    const float t0 = e.trackTime_, t1 = t0 + d;
    e.trackTime_ = t1;
    const float dur = e.duration();
    const auto& evs = e.animation().events;
    if (dur > 0 && d > 0) {
      // Events and loop ends crossed in (t0, t1].
      const double first = std::floor(t0 / dur), last = std::floor(t1 / dur);
      for (double loop = first; loop <= last && loop - first < 64; ++loop) {
        // A non-looping entry has pass 0 alone, though its track time runs on past the duration;
        // queued entries are timed against it.
        if (!e.loop_ && loop > 0) break;
        const float base = static_cast<float>(loop) * dur;
        for (const auto& ev : evs) {
          const float at = base + ev.time;
          if (at > t0 && at <= t1) pending_.push_back({Note::Event, t.current, ev});
        }
        const float endAt = base + dur;
        // completedOnce_ holds a non-looping entry to one Complete, even if SetTrackTime moves it
        // back over the end.
        if (endAt > t0 && endAt <= t1 && (e.loop_ || !e.completedOnce_)) {
          e.completedOnce_ = true;
          pending_.push_back({Note::Complete, t.current, {}});
        }
      }
    } else if (dur <= 0 && !e.completedOnce_) {
      e.completedOnce_ = true;
      pending_.push_back({Note::Complete, t.current, {}});
    }
    // The overshoot is carried over: with a delay_ of 1.5 and a track time of 1.52, the next entry
    // begins at 0.02, so no time is lost at the change.
    if (!t.queue.empty() && t.current->trackTime_ >= t.queue.front()->delay_) {
      auto next = t.queue.front();
      t.queue.erase(t.queue.begin());
      Replace(t, next, t.current->trackTime_ - next->delay_);
    }
  }
  Drain();
}

void SkeletonPlayer::Draw(DrawContext& ctx) const {
  if (!drawPlaceholder) return;
  const Vector2 s = data_ ? data_->size() : Vector2{1, 1};
  // The box is centred on the local origin and doubles as the hit area.
  const Rect r{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  ctx.SetHitArea(r);
  const auto tint = [this](Color c) { return Color{c.r * color_.r, c.g * color_.g, c.b * color_.b, c.a * color_.a}; };
  // Corner and line width follow the shorter side, so they suit a narrow box too: a 1.2 by 1.2
  // skeleton gets a radius of 0.24 and a line of 0.048.
  ctx.FillRoundedRect(r, std::min(s.x, s.y) * 0.2f, tint(placeholderColor));
  ctx.StrokeRoundedRect(r, std::min(s.x, s.y) * 0.2f, std::min(s.x, s.y) * 0.04f, tint({0.3f, 0.2f, 0.1f, 1}));
  if (auto cur = GetCurrent(0)) {
    TextStyle st;
    st.fontSize = s.y * 0.18f;
    st.color = tint({0.2f, 0.1f, 0.05f, 1});
    ctx.DrawText(r, cur->animationName(), st);
  }
}

}  // namespace Platform

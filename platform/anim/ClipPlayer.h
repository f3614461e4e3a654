#pragma once
// Plays named clips on an object. Each clip has a state with its time, speed and length, readable
// and settable. Play(name) plays from the state's current time (callers set time and speed first)
// and stops the other clips of the player, which keep their times. Every frame (clip phase, game
// time unless real time is asked for) a playing clip moves by speed x dt: a negative speed plays
// backwards, 0 holds the frame. Curves are applied, then the timed events that play crossed fire, in
// the direction of play, inclusive at both ends (an event at the start of play or at the end it
// reaches fires). A "once" clip that reaches its end (or 0, backwards) shows that end, stops and
// rests at time 0; a "loop" clip wraps. Stop() does not rewind.
//
// Events go to the components of the player's object that implement ClipEventReceiver, and to
// eventFired listeners.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

class ClipPlayer;

class ClipEventReceiver {
 public:
  virtual ~ClipEventReceiver() = default;
  // True when the event was meant for this component (its function is one this component has).
  virtual bool OnClipEvent(const ClipEvent& e) = 0;
};

class ClipState {
 public:
  const std::string& name() const { return name_; }
  const ClipAsset& clip() const { return *clip_; }
  float time() const { return time_; }
  // Moving the time makes the next step inclusive of it again (an event exactly there fires).
  void SetTime(float t);
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = std::isfinite(s) ? s : 0; }
  float length() const { return length_; }
  // Shortens or lengthens this state's clip; events past the length never fire.
  void SetLength(float l) { length_ = std::isfinite(l) && l >= 0 ? l : length_; }
  float normalizedTime() const { return length_ > 0 ? time_ / length_ : 0; }
  void SetNormalizedTime(float n) { SetTime(n * length_); }
  ClipWrap wrapMode() const { return wrap_; }
  void SetWrapMode(ClipWrap w) { wrap_ = w; }
  bool isPlaying() const { return playing_; }

 private:
  friend class ClipPlayer;
  struct Channel {
    Handle<SceneObject> object;
    Handle<Component> component;
    const ClipPropertyGroup* group = nullptr;
    uint32_t mask = 0;
    int curves[4] = {-1, -1, -1, -1};
  };
  std::string name_;
  std::shared_ptr<const ClipAsset> clip_;
  float time_ = 0, speed_ = 1, length_ = 0;
  ClipWrap wrap_ = ClipWrap::Once;
  bool playing_ = false;
  bool inclusive_ = true;
  bool turned_ = false;  // pingpong: playing against its speed since the last end it reached
  uint64_t generation_ = 0;
  std::vector<Channel> channels_;
  bool resolved_ = false;
};

class ClipPlayer : public Component {
 public:
  ClipPlayer();
  ~ClipPlayer() override;
  std::string ClassName() const override { return "ClipPlayer"; }

  // Adds a clip under its own name (or the one given), replacing a clip of that name.
  ClipState* AddClip(std::shared_ptr<const ClipAsset> clip, std::string name = {});
  bool RemoveClip(const std::string& name);
  bool HasClip(const std::string& name) const;
  ClipState* State(const std::string& name);
  const ClipState* State(const std::string& name) const;
  size_t ClipCount() const { return states_.size(); }

  const std::string& defaultClip() const { return default_; }
  void SetDefaultClip(std::string name) { default_ = std::move(name); }
  ClipState* defaultState() { return State(default_); }
  // Plays the default clip from its start whenever the object becomes active.
  bool playAutomatically = false;

  // False when there is no such clip (nothing plays).
  bool Play();
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  void Rewind(const std::string& name);
  bool IsPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Applies the curves of the playing clips at their current times.
  void Sample();
  void SetUseRealTime(bool r) { realTime_ = r; }

  Event<const ClipEvent&, ClipState&> eventFired;

  // The timed events of a player's clip; nullptr when the player or the clip is missing (callers
  // waiting for a clip's end then go on at once).
  static const std::vector<ClipEvent>* EventsOf(const ClipPlayer* player, const std::string& clip);

  // One frame; the animation system calls it in the clip phase.
  void Advance(float dt, float realDt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Step(ClipState& s, float d);
  void StepPingPong(ClipState& s, float d);
  void Resolve(ClipState& s);
  void SampleState(ClipState& s, float t);
  // Fires the events in the range; false when a handler changed the state (the step ends there).
  bool Fire(ClipState& s, float from, float to, bool forward, bool inclusiveStart, bool inclusiveEnd);
  void Dispatch(const ClipEvent& e, ClipState& s);
  std::vector<std::unique_ptr<ClipState>> states_;
  std::string default_;
  bool realTime_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace Platform

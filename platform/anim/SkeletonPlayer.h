#pragma once
// Skeletal animation as the game uses it: a player of named animations (with durations and timed
// events, from JSON) on tracks, with completion events. No bones: the player draws a placeholder
// (a rounded box with the current animation's name) until real art exists.
//   {"name": "Bee", "size": [1.2, 1.2], "animations": [
//      {"name": "idle", "duration": 1.0, "events": [{"time": 0.5, "name": "blink"}]}]}
// SetAnimation replaces a track's entry (the old one is interrupted and ended); AddAnimation queues
// one to start after the current (delay <= 0: that much before the current's end). A non-looping
// entry completes once when its time reaches the duration and then holds; a looping one completes
// at every loop's end. Listeners are told after each frame's advance (and inside Set/AddAnimation);
// ClearListenerNotifications drops what is waiting to be told.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/render/RenderComponent.h"

namespace Platform {

struct SkeletonEventData {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct SkeletonAnimation {
  std::string name;
  float duration = 0;
  std::vector<SkeletonEventData> events;
};

class SkeletonData {
 public:
  static std::shared_ptr<SkeletonData> Create(std::string name, std::vector<SkeletonAnimation> animations,
                                              std::string* error = nullptr);
  static std::shared_ptr<SkeletonData> FromJson(const std::string& text, std::string* error = nullptr);
  static std::shared_ptr<SkeletonData> LoadFile(const std::string& path, std::string* error = nullptr);
  const SkeletonAnimation* FindAnimation(const std::string& name) const;
  const std::vector<SkeletonAnimation>& animations() const { return animations_; }
  const std::string& name() const { return name_; }
  Vector2 size() const { return size_; }

 private:
  std::string name_;
  Vector2 size_{1, 1};
  std::vector<SkeletonAnimation> animations_;
};

class TrackEntry {
 public:
  const std::string& animationName() const { return animation_->name; }
  const SkeletonAnimation& animation() const { return *animation_; }
  float duration() const { return animation_->duration; }
  float trackTime() const { return trackTime_; }
  void SetTrackTime(float t) { trackTime_ = t; }
  bool loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  int trackIndex() const { return track_; }
  float delay() const { return delay_; }
  // True once the entry has played through its duration (at least one loop).
  bool IsComplete() const { return trackTime_ >= animation_->duration; }

  Event<TrackEntry&> Start, Interrupt, End, Complete;
  Event<TrackEntry&, const SkeletonEventData&> EventFired;

 private:
  friend class SkeletonPlayer;
  std::shared_ptr<const SkeletonData> data_;  // keeps animation_ valid
  const SkeletonAnimation* animation_ = nullptr;
  float trackTime_ = 0;
  float timeScale_ = 1;
  float delay_ = 0;
  bool loop_ = false;
  bool completedOnce_ = false;
  int track_ = 0;
};

class SkeletonPlayer : public Drawable {
 public:
  std::string ClassName() const override { return "SkeletonPlayer"; }
  void Draw(DrawContext& ctx) const override;

  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* skeletonData() const { return data_.get(); }

  // nullptr (reported) when the animation is not in the skeleton.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  void SetToSetupPose() {
    ++setupPoses_;
    MarkChanged();
  }
  int setupPoseCount() const { return setupPoses_; }
  void ClearListenerNotifications() { pending_.clear(); }
  // Whether a track holds an animation (or one is queued), so frames go on.
  bool IsAnimating() const;

  // The skeleton's colour: a tint over all of it, its alpha the skeleton's opacity.
  Color color() const { return color_; }
  void SetColor(Color c) { SetAndMark(color_, c); }

  float timeScale = 1;
  bool useRealTime = false;
  bool drawPlaceholder = true;
  // The player only times events and ends for its owner (nothing follows its track time frame by
  // frame and it draws no placeholder): it asks the loop for frames at those moments alone, so a
  // long idle loop does not keep a window at rest turning.
  bool timingOnly = false;
  // Game seconds until the next event or end of a track, or 0 when it needs every frame.
  double SecondsUntilNeeded() const;
  Color placeholderColor{0.95f, 0.8f, 0.3f, 1};

  // Raised for every entry of this player, before the entry's own listeners.
  Event<TrackEntry&> start, interrupt, end, complete;
  Event<TrackEntry&, const SkeletonEventData&> event;

  void Advance(float dt, float realDt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Note { Start, Interrupt, End, Complete, Event };
  struct Pending {
    Note note;
    std::shared_ptr<TrackEntry> entry;
    SkeletonEventData data;
  };
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
  };
  std::shared_ptr<TrackEntry> Make(int track, const std::string& name, bool loop);
  Track& TrackAt(int track);
  void Replace(Track& t, std::shared_ptr<TrackEntry> next, float carry);
  void Drain();
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<Pending> pending_;
  bool draining_ = false;
  int setupPoses_ = 0;
  Color color_{1, 1, 1, 1};
};

}  // namespace Platform

#pragma once
// The moving parts of the squirrel market's dialog, drawn in code: the squirrel, the boxes on the
// conveyor and the conveyor itself. Each plays its named clips as drawn moves on its own clock; a
// clip played as a routine lasts as long as the move, so the dialog can wait for it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// The squirrel at the conveyor: a trigger makes it greet (a wave), cheer (hops) or droop.
class Squirrel : public Platform::Component {
 public:
  static constexpr const char* JOY_TRIGGER = "Joy";
  static constexpr const char* JOY_VICTORY_TRIGGER = "JoyVictory";
  static constexpr const char* IDLE_TRIGGER = "Idle";
  static constexpr const char* GREETING_TRIGGER = "Greeting";
  static constexpr const char* SAD_TRIGGER = "Sad";
  std::string ClassName() const override { return "Squirrel"; }
  // The figure drawn from rounded shapes at (x, y) of `parent`, `scale` times its size.
  static Squirrel* Build(Platform::SceneObject& parent, float x, float y, float scale);
  void ShowAnimation(const std::string& trigger);
  const std::vector<std::string>& Triggers() const { return triggers_; }

 private:
  Platform::Routine Move(std::string trigger);
  Platform::RoutineHandle routine_;
  std::vector<std::string> triggers_;
};

// A box of the conveyor: a crate with a lid, the item kind it collects, its points' bar and count,
// and the gift that rises from it when it is full.
class SquirrelBox : public Platform::Component {
 public:
  static constexpr const char* OPENNED = "Openned";
  static constexpr const char* LAST_BOX_OPENNED = "LastBoxOpenned";
  static constexpr const char* CLOSED = "Closed";
  static constexpr const char* OPEN = "Open";
  static constexpr const char* LAST_BOX_OPEN = "LastBoxOpen";
  static constexpr const char* COMPLETE = "Complete";
  static constexpr const char* COLLISION = "Collision";
  // The item kind of the endless box: a bit of every kind.
  static constexpr const char* MIXED = "mixed";
  std::string ClassName() const override { return "SquirrelBox"; }

  // A crate `w` wide at (x, y) of `parent`.
  static SquirrelBox* Build(Platform::SceneObject& parent, const char* name, float x, float y, float w);
  // The item kind the box collects; `active` shows the item's own bar.
  void Init(const std::string& itemType, bool active);
  void Clear();
  // The endless box: the bar full and the run's total as its count.
  void SetProgress(int32_t newValue);
  void SetProgress(float progress, int32_t current, int32_t total);
  // The bar grows to `progress` and the count goes up to `current`.
  void ShowProgressAnimation(float progress, int32_t current, int32_t total);
  // The endless box's total counts from `lastValue` up to `newValue` in a second.
  Platform::Routine ShowEndlessProgressAnimation(int32_t lastValue, int32_t newValue);
  // The clip's end pose at once.
  void SetState(const std::string& clip);
  // Plays the clip (one of the names above); lasts until it ends.
  Platform::Routine PlayRoutineAnimation(const char* clip);
  // Plays the clip alongside.
  void Play(const char* clip);
  void HideRewardBox();
  void SetText(const std::string& text);
  std::string Text() const;
  float Shown() const { return shown_; }
  const std::string& ItemType() const { return itemType_; }
  const std::vector<std::string>& Played() const { return played_; }
  // A clip or a count of the box is running.
  bool IsRunning() const { return playing_ || counting_; }

  Platform::Handle<Platform::SceneObject> _crate, _lid, _content, _container, _giftBox, _fill;
  Platform::Handle<Platform::TextLabel> _text;
  float width = 340;

 protected:
  void OnDestroy() override;

 private:
  void Pose(const std::string& clip, float t);
  void SetFill(float share);
  Platform::Routine Count(float from, float to, int32_t fromCount, int32_t toCount, int32_t total, float seconds);
  std::string itemType_;
  float shown_ = 0;
  bool playing_ = false, counting_ = false;
  std::vector<std::string> played_;
  Platform::RoutineHandle clip_, tween_;
};

// The conveyor under the boxes: its rest states put box 0 in front and the next box behind (its
// question mark for the secret last box, none past the last); its changes roll box 0 away and the
// next one to the front.
class SquirrelConveyor : public Platform::Component {
 public:
  static constexpr const char* STARTED_STATE = "StartedState";
  static constexpr const char* DEFAULT_STATE = "DefaultState";
  static constexpr const char* NEXT_SECRET_BOX_DEFAULT_STATE = "NextSecretBoxDefaultState";
  static constexpr const char* LAST_BOX_DEFAULT_STATE = "LastBoxDefaultState";
  static constexpr const char* CHANGE_BOXES = "ChangeBoxes";
  static constexpr const char* CHANGE_BOXES_TO_SECRET_BOX = "ChangeBoxesToSecretBox";
  static constexpr const char* CHANGE_BOXES_TO_LAST = "ChangeBoxesToLast";
  std::string ClassName() const override { return "SquirrelConveyor"; }
  void SetState(const std::string& clip);
  // Plays the clip (one of the names above); lasts until it ends.
  Platform::Routine PlayRoutineAnimation(const char* clip);
  const std::string& State() const { return state_; }
  const std::vector<std::string>& Played() const { return played_; }

  Platform::Handle<SquirrelBox> front, next;
  Platform::Handle<Platform::SceneObject> secretMark;
  std::vector<Platform::Handle<Platform::SceneObject>> rollers;
  Platform::Vector2 frontAt{}, nextAt{};
  float nextScale = 0.5f, leaveX = -900;

 private:
  void Rest(const std::string& clip, float t);
  std::string state_;
  std::vector<std::string> played_;
};

}  // namespace Tillbrook::Game

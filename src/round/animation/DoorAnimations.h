#pragma once
// The door's steps in the round's queues: the door comes in (after a pattern change, 1.2 s late),
// a collected key flies from its card to the door and the counter changes while it flies, and the
// door refreshes or opens after the key's arrival. A step whose door view is gone completes at once.
#include <memory>

#include "platform/anim/Tween.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class DoorView;

// Completes an animation later, only while it is still alive and not destroyed.
std::function<void()> CompleteAnimationLater(BaseAnimation& animation);

// "SHOW_DOOR_APPEARING_ANIMATION": the current door comes in.
class DoorAppearViewAnimation : public BaseAnimation {
 public:
  static constexpr float kDelayAfterPatternChange = 1.2f;
  DoorAppearViewAnimation(Platform::Handle<DoorView> view, float delay) : view_(std::move(view)), delay_(delay) {}
  std::string_view ClassName() const override { return "DoorAppearViewAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<DoorView> view_;
  float delay_;
};

// A key collected, the door still shut: the door refreshes.
class DoorUpdateViewAnimation : public BaseAnimation {
 public:
  explicit DoorUpdateViewAnimation(Platform::Handle<DoorView> view) : view_(std::move(view)) {}
  std::string_view ClassName() const override { return "DoorUpdateViewAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<DoorView> view_;
};

// The door's last key: the door plays "Unlock".
class DoorUnlockViewAnimation : public BaseAnimation {
 public:
  explicit DoorUnlockViewAnimation(Platform::Handle<DoorView> view) : view_(std::move(view)) {}
  std::string_view ClassName() const override { return "DoorUnlockViewAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<DoorView> view_;
};

// The key's flight: across to the door's x at the start's height, then down (or up) to the door;
// halfway the door's counter shows the keys left. The icon is destroyed at the end.
class FlyingKeyAnimation : public BaseAnimation {
 public:
  static constexpr const char* clip = "FlyKey";
  static constexpr float kDuration = 0.7f;
  FlyingKeyAnimation(Platform::Vector3 start, Platform::Vector3 target, std::shared_ptr<Platform::SceneObject> icon,
                     Platform::Handle<DoorView> view, int32_t keysLeft);
  std::string_view ClassName() const override { return "FlyingKeyAnimation"; }
  void OnInitialStart() override;
  void Stop() override;

 protected:
  void DoDestroy() override;

 private:
  void Finish();

  Platform::Vector3 start_, target_;
  std::shared_ptr<Platform::SceneObject> icon_;
  Platform::Handle<DoorView> view_;
  int32_t keysLeft_;
  Platform::Tween flight_;
  bool counted_ = false;
};

}  // namespace Tillbrook::Game

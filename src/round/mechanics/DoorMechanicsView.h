#pragma once
// The door mechanic on the round's table: the door (a skeletal figure with the clips "Appear",
// "Unlock" and "Disappear") with its counter of the keys still missing, the last-pattern sign that
// stands in for the last door, a key mark on each card that holds a key of the current door, and
// the key picture that flies from a collected key to the door. The view shows the current door and
// follows the model to the next one; it never changes the model.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "round/mechanics/BaseMechanicsView.h"

namespace Tillbrook::Game {

class DoorMechanicRules;

// The one door of a level.
class DoorView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* UNLOCK = "Unlock";
  static constexpr const char* DISAPPEAR = "Disappear";
  static constexpr const char* COUNTER = "Counter";

  std::string ClassName() const override { return "DoorView"; }

  // Builds the door's parts under its object.
  void Build();
  void SetModel(std::shared_ptr<DoorPatternModel> model) { model_ = std::move(model); }
  const std::shared_ptr<DoorPatternModel>& Model() const { return model_; }

  // Shows the door with the current door's counter; after `delay` seconds the door's "Appear"
  // plays and `onCompleted` runs when it ends. The last door shows its sign and completes at once.
  void ShowPrepareAnimation(std::function<void()> onCompleted, float delay);
  // After `delay` seconds the door plays "Unlock"; `onCompleted` runs when it ends.
  void UnlockView(std::function<void()> onCompleted, float delay);
  // The counter shows exactly when the door is not the last; then `onCompleted`.
  void UpdateView(std::function<void()> onCompleted, bool animate);
  // Shows `counter` (the model's remaining keys when negative); the "Counter" pulse when animated
  // and the text changes.
  void UpdateCounter(bool animate, int32_t counter);
  void HideView();
  void HideOnWin();
  // Drops the pending callback and the click listeners and stops the delayed start.
  void DestroyView();

  Platform::Vector3 KeyTargetPosition() const;
  std::string CounterText() const { return counter_ ? counter_->text() : std::string(); }
  bool LastPatternSignShown() const;
  const std::string& CurrentAnimation() const { return currentAnimation_; }
  Platform::SkeletonPlayer* skeleton() const { return skeleton_; }
  int32_t CounterPulses() const { return counterPulses_; }

 protected:
  void OnDestroy() override;

 private:
  void StartSkeletalAnimation(const std::string& clip, bool loop);
  Platform::Routine DelayedStart(std::string clip, float delay);
  void OnSkeletonComplete(Platform::TrackEntry& entry);

  std::shared_ptr<DoorPatternModel> model_;
  Platform::SkeletonPlayer* skeleton_ = nullptr;
  Platform::TextLabel* counter_ = nullptr;
  Platform::Handle<Platform::SceneObject> counterContainer_;
  Platform::Handle<Platform::SceneObject> lastPatternSign_;
  Platform::Handle<Platform::SceneObject> keyTarget_;
  Platform::Handle<Platform::SceneObject> frame_;
  std::string currentAnimation_;
  std::function<void()> completeCallback_;
  Platform::RoutineHandle delayedStart_;
  Platform::HandlerId completeHandler_ = 0;
  int32_t counterPulses_ = 0;
};

class DoorMechanicsView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "DoorMechanicsView";
  // Where the door stands, right of the decks.
  static constexpr float kDoorX = 4.4f;
  static constexpr float kDoorY = -3.0f;

  std::string ClassName() const override { return "DoorMechanicsView"; }

  // A new view object under the parent (the "DoorMechanicsView" template).
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);
  // The "FlyingKey" picture of a collected key, made under the parent, hidden.
  static std::shared_ptr<Platform::SceneObject> CreateFlyingKey(Platform::SceneObject* parent);

  void SetModel(std::shared_ptr<BaseMechanicsModel> model) override;
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override;
  void Hide() override;
  void HideOnWin() override;
  void ShowLoseAnimation() override;
  void Destroy() override;

  DoorView* doorView() const { return doorView_; }
  // The key marks shown over the key holders now.
  int32_t ShownKeyMarks() const;

 protected:
  void Update() override;

 private:
  void EnsureDoorView();

  DoorView* doorView_ = nullptr;
  std::shared_ptr<DoorMechanicRules> rules_;
  Platform::HandlerId patternHandler_ = 0;
  std::vector<Platform::Handle<Platform::SceneObject>> keyMarks_;
};

}  // namespace Tillbrook::Game

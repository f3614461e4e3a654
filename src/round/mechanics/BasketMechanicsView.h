#pragma once
// The baskets on the round's table: one basket view per basket over the card it holds, with the
// counter of the items still needed and a fill that grows as items arrive; an apple mark on each
// field card that carries an item while a basket still waits. A basket view follows its model
// after every item and every undo (0.5 s after the item lands), leaves when its basket opens and
// comes back when undo closes it. It never changes the model.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "round/mechanics/BaseLockMechanicsView.h"
#include "round/mechanics/BaseMechanicsView.h"

namespace Platform {
class BoxCollider2D;
}

namespace Tillbrook::Game {

class BasketMechanicRules;

// A tap on a closed basket (its collider covers the held card) rocks it: the card under it cannot
// be played yet.
class BasketView : public BaseLockMechanicsView {
 public:
  static constexpr float kRefreshDelay = 0.5f;
  static constexpr float kUnlockDelay = 0.5f;
  // The touch clip: the basket rocks side to side and settles.
  static constexpr float kTouchSeconds = 0.36f;
  static constexpr float kTouchDegrees = 9.0f;

  std::string ClassName() const override { return "BasketView"; }

  void Build(std::shared_ptr<BasketModel> model);
  const std::shared_ptr<BasketModel>& Model() const { return model_; }

  // Shows the basket at its place with an empty counter, then refreshes it; `onCompleted` runs
  // when it has appeared.
  void ShowPrepareAnimation(std::function<void()> onCompleted);
  // Follows the model: forwards after an item (the counter and the fill after a pause), backwards
  // after an undo; then the open state.
  void UpdateView(bool animate, bool undo);
  void HideView();
  void DestroyView();

  // Where flying items land.
  Platform::Vector3 ItemTargetPosition() const;
  std::string CounterText() const { return counter_ ? counter_->text() : std::string(); }
  // The open state the view shows (the basket gone, its card free).
  bool ShowsOpen() const { return unlockViewState_; }
  float Fill() const { return fill_; }
  int32_t Catches() const { return catches_; }
  // Touch clips played so far, and whether one plays now.
  int32_t Touches() const { return touches_; }
  bool TouchClipPlaying() const { return touchClip_.IsActive(); }
  bool TakesTouches() const;
  // The basket's tilt now (the touch clip's angle).
  float Tilt() const;

 protected:
  void PlayTouchClip() override;

 private:
  Platform::Routine Refresh(bool animate, bool undo);
  Platform::Routine Unlock();
  void UpdateCounter(bool animate);
  void ShowProgress();
  void UpdateState();

  std::shared_ptr<BasketModel> model_;
  Platform::TextLabel* counter_ = nullptr;
  Platform::Handle<Platform::SceneObject> body_;
  Platform::Handle<Platform::SceneObject> fillBar_;
  Platform::Handle<Platform::SceneObject> itemTarget_;
  Platform::RoutineHandle refresh_;
  Platform::RoutineHandle unlock_;
  Platform::BoxCollider2D* lockCollider_ = nullptr;
  Platform::Tween touchClip_;
  int32_t lastCollectedItemsValue_ = -1;
  bool unlockViewState_ = false;
  float fill_ = 0;
  int32_t catches_ = 0;
  int32_t touches_ = 0;
};

class BasketMechanicsView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "BasketMechanicsView";

  std::string ClassName() const override { return "BasketMechanicsView"; }

  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);
  // The "CardApple" item that flies into a basket, made under the parent, hidden.
  static std::shared_ptr<Platform::SceneObject> CreateFlyingItem(Platform::SceneObject* parent);

  void SetModel(std::shared_ptr<BaseMechanicsModel> model) override;
  // The baskets appear once the cards are placed; `onCompleted` runs once, when the last is in.
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override;
  void Hide() override;
  void ShowLoseAnimation() override { Hide(); }
  void Destroy() override;

  const std::vector<BasketView*>& Baskets() const { return baskets_; }
  // The basket view of the basket holding that card, or none.
  BasketView* BasketOf(int32_t heldCardId) const;
  int32_t ShownItemMarks() const;

 protected:
  void Update() override;

 private:
  std::vector<BasketView*> baskets_;
  std::shared_ptr<BasketMechanicRules> rules_;
  std::vector<Platform::Handle<Platform::SceneObject>> itemMarks_;
  PartsCompletion entrance_;
  bool appeared_ = false;
};

}  // namespace Tillbrook::Game

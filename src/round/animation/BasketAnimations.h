#pragma once
// The baskets' steps inside a card drop: the item flies from the played card into its basket (up
// over the cards, then down into it), the basket refreshes its counter and fill, and the drop with
// a basket plays the card's own drop and these together, and all of it backwards on undo.
#include <functional>
#include <memory>
#include <vector>

#include "game/table/BaseCard.h"
#include "platform/anim/Tween.h"
#include "platform/engine/SceneObject.h"
#include "round/animation/BaseCardAnimation.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class BasketView;

class BasketFlyingItemAnimation : public BaseAnimation {
 public:
  static constexpr const char* clip = "FlyItem";
  static constexpr float kDuration = 0.6f;
  static constexpr float kPeakY = 3.0f;
  BasketFlyingItemAnimation(CardPtr card, Platform::Handle<BasketView> basket, std::shared_ptr<Platform::SceneObject> item);
  std::string_view ClassName() const override { return "BasketFlyingItemAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;

 protected:
  void DoDestroy() override;

 private:
  void Finish();
  CardPtr card_;
  Platform::Handle<BasketView> basket_;
  std::shared_ptr<Platform::SceneObject> item_;
  Platform::Tween flight_;
};

// Refreshes the basket view; completes at once (the view refreshes on its own time).
class BasketUpdateViewAnimation : public BaseAnimation {
 public:
  explicit BasketUpdateViewAnimation(Platform::Handle<BasketView> basket) : basket_(std::move(basket)) {}
  std::string_view ClassName() const override { return "BasketUpdateViewAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 private:
  Platform::Handle<BasketView> basket_;
};

// The drop of an item card: the card's drop-and-open with the basket's pieces beside it; complete
// when the drop and the item's flight are over.
class DropCardAndBasketAnimation : public BaseCardAnimation {
 public:
  DropCardAndBasketAnimation(AnimationPtr drop, std::vector<AnimationPtr> basketAnimations);
  std::string_view ClassName() const override { return "DropCardAndBasketAnimation"; }
  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;

 protected:
  void DoDestroy() override;

 private:
  AnimationPtr drop_;
  std::vector<AnimationPtr> basket_;
  Platform::Subscription done_;
};

}  // namespace Tillbrook::Game

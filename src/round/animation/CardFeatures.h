#pragma once
// What a card shows besides its face and back: the shadow it casts on the table and the step that
// takes the coins' icon off a card whose coins were collected.
#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"
#include "round/animation/CardAnimationConfigs.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

// Where a card's shadow lies and how large and strong it is. The card's height is |z| of its world
// position: the shadow moves off along `angle` by height / DISTANCE_FACTOR (0 for a factor that is not
// positive), grows by height / SCALE_FACTOR and fades by height / ALPHA_FACTOR (clamped to 0..1).
struct CardShadowPose {
  Platform::Vector2 centre;
  float width = 0;
  float height = 0;
  float alpha = 1;
};

class CardShadows {
 public:
  // `angleRadians`: the direction of the offset; `minWidth` x `minHeight`: the shadow of a card lying
  // on the table.
  static CardShadowPose Compute(Platform::Vector3 cardWorld, float angleRadians, float minWidth, float minHeight,
                                const ShadowsConfig& config);
};

// "HIDE_COINS_FROM_CARD": the icon's disappearing clip starts and the step completes at once (the
// coins' flight does not wait for it).
class HideCoinsFromCardAnimation : public BaseAnimation {
 public:
  explicit HideCoinsFromCardAnimation(CardPtr card) : card_(std::move(card)) {}
  std::string_view ClassName() const override { return "HideCoinsFromCardAnimation"; }
  void OnInitialStart() override;

 private:
  CardPtr card_;
};

}  // namespace Tillbrook::Game

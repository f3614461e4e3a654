/*
 * Works out a card's shadow from its height above the table, and hides a card's extra feature in a
 * step that completes even without a card.
 */
#include "round/animation/CardFeatures.h"

#include <algorithm>
#include <cmath>

namespace Tillbrook::Game {

CardShadowPose CardShadows::Compute(Platform::Vector3 p, float angle, float minWidth, float minHeight, const ShadowsConfig& c) {
  const float h = std::fabs(p.z);
  const float dx = c.DISTANCE_FACTOR_X > 0 ? h / c.DISTANCE_FACTOR_X : 0.0f;
  const float dy = c.DISTANCE_FACTOR_Y > 0 ? h / c.DISTANCE_FACTOR_Y : 0.0f;
  const float s = c.SCALE_FACTOR > 0 ? h / c.SCALE_FACTOR : 0.0f;
  CardShadowPose pose;
  pose.centre = Platform::Vector2(p.x + dx * std::cos(angle), p.y + dy * std::sin(angle));
  pose.width = minWidth * (1 + s);
  pose.height = minHeight * (1 + s);
  // A height of 3 with an ALPHA_FACTOR of 4 leaves 0.25; a factor that is not positive keeps full
  // strength.
  pose.alpha = c.ALPHA_FACTOR > 0 ? std::clamp(1.0f - h / c.ALPHA_FACTOR, 0.0f, 1.0f) : 1.0f;
  return pose;
}

void HideCoinsFromCardAnimation::OnInitialStart() {
  if (card_ && card_->IsAlive() && card_->IsPresent()) card_->extraFeature().Hide();
  OnCompleted();
}

}  // namespace Tillbrook::Game

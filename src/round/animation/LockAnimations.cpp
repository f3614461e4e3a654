/*
 * Fills the channels that steer a drop by way of a lock; starting the flight and landing the card
 * are left to the DropCardAnimation base, which is handed all constructor arguments but the lock's
 * position.
 */
#include "round/animation/LockAnimations.h"

#include "game/table/Layers.h"
#include "round/animation/CardAnimationConfigs.h"

namespace Tillbrook::Game {

DropCardThroughLockAnimation::DropCardThroughLockAnimation(CardPtr card, Platform::Vector3 originalPosition,
                                                           std::shared_ptr<Layers> layers, Platform::Camera* camera,
                                                           Platform::Vector3 lockPosition, int32_t droppedCardNum)
    : DropCardAnimation(std::move(card), originalPosition, std::move(layers), camera, droppedCardNum),
      lockPosition_(lockPosition) {}

// With start.x 4, a lock at x 1 and end.x -2, positionX runs 4 to 1 and extraPositionX 1 to -2;
// the shared value keeps the path unbroken.
void DropCardThroughLockAnimation::SetFlightTracks(AuxiliaryCardAnimation& a, Platform::Vector3 start, Platform::Vector3 end) {
  const auto& config = CardAnimationConfigs::Current().dropCardAnimationConfig;
  const float fieldZ = layers_->field ? layers_->field->origin.z : 0.0f;
  // To the lock on the first channels, from the lock to the open deck on the extra ones.
  a.SetChannel(AuxiliaryCardAnimation::positionX, start.x, lockPosition_.x);
  a.SetChannel(AuxiliaryCardAnimation::extraPositionX, lockPosition_.x, end.x);
  a.SetChannel(AuxiliaryCardAnimation::positionY, start.y, lockPosition_.y);
  a.SetChannel(AuxiliaryCardAnimation::extraPositionY, lockPosition_.y, end.y);
  // The height at the lock is the configured zDistance, not lockPosition_.z.
  a.SetChannel(AuxiliaryCardAnimation::positionZ, fieldZ, config.zDistance);
  a.SetChannel(AuxiliaryCardAnimation::extraPositionZ, config.zDistance, end.z);
  const float turn = DropEndRotation(card_->RotationZ(), start.x > end.x);
  a.SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(card_->RotationX(), 0, card_->RotationZ()),
               Platform::Vector3(turn, 0, turn));
}

}  // namespace Tillbrook::Game

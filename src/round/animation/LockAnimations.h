#pragma once
// The drop of a card that opened a lock: the card flies from its place on the field through the
// lock it opened (the clip's first half ends on the lock) and on to the open deck (the second
// half), turning as any drop does. Its undo, stop and interruption are a plain drop's.
#include "round/animation/CardMoveAnimations.h"

namespace Tillbrook::Game {

class DropCardThroughLockAnimation : public DropCardAnimation {
 public:
  static constexpr const char* kThroughLockClip = "DropCardThroughLock";

  DropCardThroughLockAnimation(CardPtr card, Platform::Vector3 originalPosition, std::shared_ptr<Layers> layers,
                               Platform::Camera* camera, Platform::Vector3 lockPosition, int32_t droppedCardNum);
  std::string_view ClassName() const override { return "DropCardThroughLockAnimation"; }

  Platform::Vector3 lockPosition() const { return lockPosition_; }

 protected:
  const char* FlightClip() const override { return kThroughLockClip; }
  void SetFlightTracks(AuxiliaryCardAnimation& a, Platform::Vector3 start, Platform::Vector3 end) override;

 private:
  Platform::Vector3 lockPosition_;
};

}  // namespace Tillbrook::Game

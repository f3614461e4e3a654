#pragma once
// The flights of a phantom card: a look-alike of a card that a tip's demonstration moves to the
// open deck, from the field or from the draw deck, without changing the round. The phantom hangs
// in a container of its own (world positions); at the end it lies switched off on the open deck's
// place. A phantom destroyed in flight ends the flight at once.
#include <memory>

#include "platform/engine/Math.h"
#include "round/animation/BaseCardAnimation.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class Layers;

class PhantomCardFlightAnimation : public BaseCardAnimation {
 public:
  static constexpr float kSeconds = 0.45f;
  // `fromDeck`: the flight starts on the draw deck's place, else where the phantom lies.
  PhantomCardFlightAnimation(CardPtr phantom, std::shared_ptr<Layers> layers, bool fromDeck, RoutineHostHandle host);
  ~PhantomCardFlightAnimation() override;
  std::string_view ClassName() const override {
    return fromDeck_ ? "MovePhantomFromDeckToOpenDeckAnimation" : "DropPhantomCardAnimation";
  }
  void OnInitialStart() override;
  void Stop() override;
  // The turn a card makes on its way: it ends upright after a whole turn towards where it flies.
  static float EndRotation(float startAngle, bool flyingLeft);

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Fly(Platform::Vector3 from, Platform::Vector3 to, float startAngle, float endAngle);
  void Finish(Platform::Vector3 to);
  CardPtr phantom_;
  std::shared_ptr<Layers> layers_;
  bool fromDeck_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  // The world height of the jump's peak, in the phantom container's space.
  float apexY_ = 0;
};

}  // namespace Tillbrook::Game

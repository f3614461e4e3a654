#pragma once
// A mechanic view that a finger can touch in place of the card it holds (a basket over its card):
// its touch collider's object carries the tag "Lock", and the round hands such a touch to the view
// on that object instead of to any card. The view answers with its touch clip, but only once it
// is in place and its own last clip has ended, so a tap never cuts its entrance or its opening short.
#include "core/BaseComponent.h"

namespace Tillbrook::Game {

class BaseLockMechanicsView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kTag = "Lock";
  static constexpr const char* kTouchClip = "OnTouch";

  std::string ClassName() const override { return "BaseLockMechanicsView"; }

  void OnTouch() {
    if (IsReadyForTouchAnimation) PlayTouchClip();
  }

  bool IsReadyForTouchAnimation = false;

 protected:
  virtual void PlayTouchClip() = 0;
};

}  // namespace Tillbrook::Game

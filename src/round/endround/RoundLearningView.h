#pragma once
// The round's tutorial as the round's screen drives it: made with the round's managers, started as
// the round starts (after the mechanics' queue, before the card queue), its tips hidden while a
// dialog hides the HUD, destroyed with the round. The tutorial's folder implements it and the
// composition root hands the screen a maker; a round without one plays without tips.
#include <string>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class IRoundLearning {
 public:
  virtual ~IRoundLearning() = default;
  virtual void StartLearning() = 0;
  virtual void HideTips() = 0;
  virtual void ShowHiddenTips() = 0;
  virtual void Destroy() = 0;
  // Raised with the type of each learning step (a tip's showing or hiding) as its animation
  // completes; none: the tutorial tells nobody.
  virtual Platform::Event<const std::string&>* StepCompleted() { return nullptr; }
};

}  // namespace Tillbrook::Game

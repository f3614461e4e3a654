#pragma once
// The round's tutorial as the round's screen drives it: made with the round's managers, started as
// the round starts (after the mechanics' queue, before the card queue), its tips hidden while a
// dialog hides the HUD, destroyed with the round. The tutorial's folder implements it and the
// composition root hands the screen a maker; a round without one plays without tips.
namespace Tillbrook::Game {

class IRoundLearning {
 public:
  virtual ~IRoundLearning() = default;
  virtual void StartLearning() = 0;
  virtual void HideTips() = 0;
  virtual void ShowHiddenTips() = 0;
  virtual void Destroy() = 0;
};

}  // namespace Tillbrook::Game

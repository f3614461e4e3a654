#pragma once
// The round's HUD as the round's screen drives it: the screen makes it before its managers (so the
// streak, the coins and the end of the round get its views), binds it once the managers exist, and
// destroys it with the round. The HUD's folder implements it and the composition root hands the
// screen a maker; a round without one (headless tools, rule tests) plays with no HUD at all.
#include <memory>
#include <string>

#include "game/animation/IAnimationFactory.h"
#include "game/table/endround/RadevoStreakManager.h"
#include "game/table/endround/RoundHudHooks.h"

namespace Tillbrook::Game {

class IRoundEndDialogs;
class RadevoGameScreen;

class IRoundHudView : public IRoundHud {
 public:
  // The meter's anchors, the coin safe and the star counter the streak reports to.
  virtual StreakViews Views() = 0;
  virtual ICurrencySafe* CurrencySafe() = 0;
  // The round's win, lose, quit and consolation dialogs; none: the round decides without them.
  virtual IRoundEndDialogs* Dialogs() = 0;
  // The streak queue's factory: the HUD's meter plays over the rules' own streak steps.
  virtual AnimationFactoryPtr StreakAnimationFactory(AnimationFactoryPtr rules) = 0;
  // Binds the HUD to the round's managers (once they all exist).
  virtual void InjectInto(RadevoGameScreen& screen) = 0;
  // Shows or hides the HUD's parts for the named dialog (while automatic hiding is on).
  virtual void ShowUI(const std::string& dialogName, bool show) = 0;
  virtual void Destroy() = 0;
};

}  // namespace Tillbrook::Game

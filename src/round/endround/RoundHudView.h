#pragma once
// The round's HUD as the round's screen drives it: the screen makes it before its managers (so the
// streak, the coins and the end of the round get its views), binds it once the managers exist, and
// destroys it with the round. The HUD's folder implements it and the composition root hands the
// screen a maker; a round without one (headless tools, rule tests) plays with no HUD at all.
#include <memory>
#include <string>

#include "round/endround/RadevoStreakManager.h"
#include "round/endround/RoundHudHooks.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class IRoundEndDialogs;
class PoolableAnimationsFactory;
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
  // The end of the round clears the HUD: its parts hide for the named owner (a lose finale), and the
  // plate under the decks goes (both finales).
  virtual void HideUI(const std::string& owner) = 0;
  virtual void HideCardPlate() = 0;
  // Whether the HUD's parts are shown now (not hidden for a dialog or a finale).
  virtual bool IsShown() const = 0;
  // While locked the HUD takes no taps: its canvas lets touches through and the coin counter's
  // button is not interactable.
  virtual void LockInput(bool isLock) = 0;
  // The HUD's pooled effect views (filled when the HUD is made) and the overlay they show under.
  virtual std::shared_ptr<PoolableAnimationsFactory> PoolableAnimations() = 0;
  virtual Platform::SceneObject* Overlay() = 0;
  // The wild-card button's object, for the events that light it up (none: a HUD without one).
  virtual Platform::SceneObject* WildCardButton() { return nullptr; }
  // The HUD's own effects (the streak's run-length pop-up); none for an effect it does not show.
  virtual AnimationPtr EffectAnimation(const BaseAction::ActionPtr& action) = 0;
  virtual void Destroy() = 0;
};

}  // namespace Tillbrook::Game

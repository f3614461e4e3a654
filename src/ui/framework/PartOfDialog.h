#pragma once
// An animated part of a dialog (a panel, a reward row, a button bar). The dialog shows its parts one
// after another by their delays when it appears, and hides them when it goes.
#include <string>

#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

class PartOfDialog : public EventableAnimation {
 public:
  // Parts with a delay above 0 appear that long after the parts without delay.
  float delay = 0;
  // The part animates but the dialog does not wait for it.
  bool additionalAnimation = false;
  // The part is shown only if it is active and enabled at that moment.
  bool animateActiveOnly = false;
  // Set by the dialog before each show to the dialog's IsAlreadyShown.
  bool ForceAppear = false;

  // Plays the clip and answers true when the part has it; otherwise reports ANIMATION_COMPLETED at
  // once when completeOnFail, and answers false.
  bool TryToPlay(const std::string& label, bool completeOnFail);

  void Show() override;
  void Hide() override;
  virtual std::string HideClip() const { return "Disappear"; }

  std::string ClassName() const override { return "PartOfDialog"; }
};

// A part whose disappear clip can be changed at run time (the game-lose dialog does).
class SafeContentPartOfDialog : public PartOfDialog {
 public:
  std::string HideClipTitle = "Disappear";
  std::string HideClip() const override { return HideClipTitle; }
  std::string ClassName() const override { return "SafeContentPartOfDialog"; }
};

}  // namespace Tillbrook::Game

#include "ui/framework/PartOfDialog.h"

namespace Tillbrook::Game {

bool PartOfDialog::TryToPlay(const std::string& label, bool completeOnFail) {
  if (HasClip(label) && PlayClip(label)) return true;
  if (completeOnFail) OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
  return false;
}

void PartOfDialog::Show() {
  // A part shown again after its dialog came back first tries its clip without completing, then
  // with: the clip does not change, only the order of the two attempts.
  if (ForceAppear && TryToPlay("Appear", false)) return;
  TryToPlay("Appear", true);
}

void PartOfDialog::Hide() { TryToPlay(HideClip(), true); }

}  // namespace Tillbrook::Game

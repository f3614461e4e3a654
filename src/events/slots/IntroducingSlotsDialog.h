#pragma once
// The slot tournament's introduction: a splash over the map at the first start of a run (the
// machine's three reels, the tournament's name and one line on how it is played), the tournaments'
// self-closing splash (liveops/kits/tournaments/TournamentIntroSplash.h) with the machine's opening
// sound. The run's starting flow shows it and, once it has gone, opens the machine.
#include <string>

#include "liveops/kits/tournaments/TournamentIntroSplash.h"

namespace Tillbrook::Game {

class IntroducingSlotsDialog : public IntroducingTournamentDialog {
 public:
  static constexpr const char* kClassName = "IntroducingSlotsDialog";
  std::string ClassName() const override { return kClassName; }

 protected:
  SoundKey StartSound() const override { return SoundKey::EventSlotsStart; }
};

class IntroducingSlotsDialogMediator : public IntroducingTournamentDialogMediator<IntroducingSlotsDialog> {
 public:
  // The splash comes by itself, never at the player's request.
  void ShowDialog() override {
    AutoShow = true;
    IntroducingTournamentDialogMediator::ShowDialog();
  }
};

namespace IntroducingSlotsDialogTemplates {
// Registers the splash's template builder (again is harmless).
void Register();
}  // namespace IntroducingSlotsDialogTemplates

}  // namespace Tillbrook::Game

#pragma once
// The dice board's introduction: a splash over the board the first time the player opens it (a pair
// of dice, the board's name and one line on how it is played), the tournaments' self-closing splash
// (liveops/kits/tournaments/TournamentIntroSplash.h) with the board's opening sound; the board is the
// player's once it has gone.
#include <string>

#include "liveops/kits/tournaments/TournamentIntroSplash.h"

namespace Tillbrook::Game {

using IntroducingDicesDialogData = IntroducingTournamentDialogData;

class IntroducingDicesDialog : public IntroducingTournamentDialog {
 public:
  static constexpr const char* kClassName = "IntroducingDicesDialog";
  std::string ClassName() const override { return kClassName; }

 protected:
  SoundKey StartSound() const override { return SoundKey::EventDicesStart; }
};

class IntroducingDicesDialogMediator : public IntroducingTournamentDialogMediator<IntroducingDicesDialog> {};

namespace IntroducingDicesDialogTemplates {
// Registers the splash's template builder (again is harmless).
void Register();
}  // namespace IntroducingDicesDialogTemplates

}  // namespace Tillbrook::Game

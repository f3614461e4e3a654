#pragma once
// What a player does with the round's HUD and dialogs in the assembled game: press a dialog's
// button by its action, give a round up through the HUD (the end-round button, else the menu's
// exit), and wait for a dialog of a class.
#include <string>

#include "app/GamePlayer.h"
#include "game/table/endround/RadevoGameScreen.h"
#include "platform/ui/Button.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"

namespace TillbrookTest {

// The dialog on top once it is of that class (frames run until then); none when it did not come.
inline Tillbrook::Game::BaseDialog* WaitForDialog(Tillbrook::Game::GamePlayer& player, const std::string& className,
                                                  int frames = 60 * 20) {
  player.StepUntil(
      [&] {
        auto* d = player.TopDialog();
        return d && d->ClassName() == className && d->IsStarted() && !d->IsAppearing();
      },
      frames);
  auto* d = player.TopDialog();
  return d && d->ClassName() == className ? d : nullptr;
}

// Taps the top dialog's button of that action; false when there is none to tap.
inline bool TapDialogAction(Tillbrook::Game::GamePlayer& player, const std::string& action) {
  Tillbrook::Game::BaseDialog* dialog = player.TopDialog();
  if (!dialog) return false;
  for (auto* b : dialog->gameObject().GetComponentsInChildren<Tillbrook::Game::DialogButton>(false)) {
    Platform::Button* button = b->button();
    if (!button || !button->IsInteractable() || !b->buttonAction() || b->buttonAction()->GetAction() != action) continue;
    return player.TapButton(*button);
  }
  return false;
}

// Gives the round up through the HUD until a dialog shows; false when none came.
inline bool GiveUpThroughTheHud(Tillbrook::Game::GamePlayer& player, int attempts = 6) {
  for (int i = 0; i < attempts && !player.TopDialog(); ++i) {
    Tillbrook::Game::RadevoGameScreen* round = player.Round();
    Platform::Button* button = round ? Tillbrook::Game::GamePlayer::GiveUpButton(*round) : nullptr;
    if (!button) return false;
    player.TapButton(*button);
    player.Step(10);
  }
  return player.TopDialog() != nullptr;
}

}  // namespace TillbrookTest

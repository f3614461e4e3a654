#pragma once
// What a player does with the round's HUD and dialogs in the assembled game: press a dialog's
// button by its action, give a round up through the HUD (the end-round button, else the menu's
// exit), and wait for a dialog of a class.
#include <functional>
#include <string>
#include <vector>

#include "app/GamePlayer.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "tutorial/Tips.h"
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

// The tips on the round's overlay, by template name.
inline std::vector<std::string> RoundTips(Tillbrook::Game::GamePlayer& player) {
  std::vector<std::string> names;
  Tillbrook::Game::RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<Tillbrook::Game::RoundHud>(round->hud()) : nullptr;
  Platform::SceneObject* overlay = hud && hud->manager() ? hud->manager()->Overlay.get() : nullptr;
  if (overlay)
    for (auto* t : overlay->GetComponentsInChildren<Tillbrook::Game::Tip>()) names.push_back(t->gameObject().name());
  return names;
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

// Steps until the condition holds, collecting every reward dialog that comes on the way (the glade's
// middle reward a won round can bring to the map); answers how many were collected.
inline int CollectRewardsUntil(Tillbrook::Game::GamePlayer& player, const std::function<bool()>& done, int frames = 60 * 20) {
  int collected = 0;
  for (int i = 0; i < frames && !done(); ++i) {
    Tillbrook::Game::BaseDialog* d = player.TopDialog();
    if (d && d->ClassName() == "RewardDialog" && d->IsStarted() && !d->IsAppearing() && !d->IsClosed()) {
      if (TapDialogAction(player, "APPLY")) ++collected;
      player.Step(20);
    }
    player.Step();
  }
  return collected;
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

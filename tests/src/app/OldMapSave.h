#pragma once
// A player of the old map in the assembled game: the save such a player brings, and the way on
// through the dialogs its conversion shows on the map (the chest, then the exchange).
#include <string>

#include "app/GamePlayer.h"
#include "data/UserProfileData.h"
#include "platform/ui/Button.h"
#include "ui/framework/BaseDialog.h"

namespace TillbrookTest {

// The old map's save of a player with 15 levels and no stars; the next start converts it.
inline void WriteOldMapSave(Tillbrook::Game::UserProfileData& profile) {
  profile.SetCompleteLevelsAmount(15);
  profile.SetLastPlayedLevelIndex(15);
  profile.SetStars(0);
  profile.SetMovedToRadevo(false);
}

// Goes on through the map's dialogs until one of that template name is on top (not yet answered);
// none when it did not come within the frames.
inline Tillbrook::Game::BaseDialog* GoOnUntilTheDialog(Tillbrook::Game::GamePlayer& player, const std::string& name, int frames) {
  Tillbrook::Game::BaseDialog* found = nullptr;
  player.StepUntil(
      [&] {
        Tillbrook::Game::BaseDialog* top = player.TopDialog();
        if (top && top->gameObject().name() == name && !top->IsClosed()) {
          found = top;
          return true;
        }
        if (top && !top->IsAppearing())
          if (Platform::Button* b = Tillbrook::Game::GamePlayer::GoingOnButton(*top)) player.TapButton(*b);
        return false;
      },
      frames);
  return found;
}

}  // namespace TillbrookTest

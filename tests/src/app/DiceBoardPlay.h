#pragma once
// The ways through the dice board's screen that stories of the tournament share: from the map's
// badge to the board and its whole leaderboard, and back to the map.
#include <gtest/gtest.h>

#include <string>

#include "app/AppManager.h"
#include "events/dice/DicesScreen.h"
#include "events/dice/TournamentViews.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/ScreenManager.h"

namespace TillbrookTest {

// The dice board's screen, when it is the one shown.
inline Tillbrook::Game::DicesScreen* DiceBoardScreen() {
  using namespace Tillbrook::Game;
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens && !screens->SceneSwitchInProcess() ? dynamic_cast<DicesScreen*>(screens->ActiveScreen()) : nullptr;
}

// Where a tap on the dice badge led (the board's screen, or the introduction), on to the whole
// leaderboard.
inline bool OpenTheLeaderboardAfterTheBadge(AssembledGame& game, bool* introduction = nullptr) {
  using namespace Tillbrook::Game;
  if (introduction) *introduction = false;
  const std::string top = TournamentLeaderboardDialog::kClassName;
  if (!game.player().StepUntil(
          [&] {
            BaseDialog* d = game.player().TopDialog();
            if (d && d->ClassName() == top) return true;
            if (d && d->ClassName() == TournamentIntroducingLeaderboardDialog::kClassName) {
              if (introduction) *introduction = true;
              return true;
            }
            DicesScreen* board = DiceBoardScreen();
            return board && board->leaderboard() && board->field() && !d;
          },
          60 * 10))
    return false;
  if (BaseDialog* d = game.player().TopDialog(); d && d->ClassName() == TournamentIntroducingLeaderboardDialog::kClassName) {
    // The introduction's button opens the leaderboard.
    return introduction || WaitForDialog(game.player(), top) != nullptr;
  }
  if (BaseDialog* d = game.player().TopDialog(); d && d->ClassName() == top) return true;
  // On the board: the strip opens the leaderboard once the board has settled.
  DicesScreen* board = DiceBoardScreen();
  if (!game.player().StepUntil([&] { return !board->Busy(); }, 60 * 10)) return false;
  game.player().Step(60);
  auto* strip = board->leaderboard()->gameObject().GetComponent<Platform::Button>();
  if (!strip) return false;
  game.player().TapButton(*strip);
  return game.player().StepUntil(
      [&] {
        BaseDialog* d = game.player().TopDialog();
        return d && d->ClassName() == top;
      },
      60 * 5);
}

// A tap on the map's dice badge leads to the board's screen (or, while the leaderboard's
// introduction is due, to the introduction, which opens the leaderboard); on the board a tap on its
// strip opens the whole leaderboard. True once the leaderboard dialog is on top (or the
// introduction, when `introduction` is given and it came instead).
inline bool OpenTheLeaderboardFromTheBadge(AssembledGame& game, bool* introduction = nullptr) {
  using namespace Tillbrook::Game;
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot = map && map->hud() ? GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), DicesBadgeContainer::kSlotName)
                                 : nullptr;
  auto* badge = slot ? slot->Badge() : nullptr;
  auto* badgeButton = badge ? badge->gameObject().GetComponent<Platform::Button>() : nullptr;
  if (!badgeButton) return false;
  game.player().TapButton(*badgeButton);
  return OpenTheLeaderboardAfterTheBadge(game, introduction);
}

// From the dice board's screen back to the map by its back button (nothing when the map is shown).
inline bool BackFromTheDiceBoard(AssembledGame& game) {
  using namespace Tillbrook::Game;
  if (game.player().Map()) return true;
  DicesScreen* board = DiceBoardScreen();
  if (!board || !board->hud() || !board->hud()->backButton.get()) return false;
  if (!game.player().StepUntil([&] { return !game.player().TopDialog() && !board->Busy(); }, 60 * 10)) return false;
  game.player().Step(60);
  if (Platform::Button* back = board->hud()->backButton.get()->button()) game.player().TapButton(*back);
  return game.player().StepUntil([&] { return game.player().Map() != nullptr; }, 60 * 10);
}

}  // namespace TillbrookTest

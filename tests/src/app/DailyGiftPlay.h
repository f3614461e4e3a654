#pragma once
// The daily gift's stories, played as a player does: a round won and the map back, and the map's
// start answered while the gift's own dialog is left to the story.
#include <functional>
#include <memory>

#include "game/table/GameSessionModel.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"

namespace TillbrookTest {

// A round started from the map (or waiting at start) and won through the developer panel; the
// map back.
inline bool WinARound(AssembledGame& game, std::shared_ptr<Tillbrook::Game::GameSessionModel>& session) {
  if (!game.PlayUntilANewRoundWaits(session)) return false;
  session = game.player().Round()->gameSessionModel();
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap();
}

// Answers the map's start of screen as a player going on does (its dialogs, its tips) until `done`,
// but leaves the gift's dialog to the story.
inline bool AnswerUntil(AssembledGame& game, const std::function<bool()>& done, int maxFrames = 60 * 40) {
  using Tillbrook::Game::GamePlayer;
  for (int frame = 0; frame < maxFrames; frame += 10) {
    if (done()) return true;
    GamePlayer& player = game.player();
    if (Platform::Button* shade = GamePlayer::ShownTipShade()) {
      player.TapButton(*shade);
    } else if (Tillbrook::Game::BaseDialog* dialog = player.TopDialog();
               dialog && !dynamic_cast<Tillbrook::Game::ProgressiveDailyDialog*>(dialog)) {
      if (!dialog->IsAppearing())
        if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) player.TapButton(*button);
    } else if (Platform::Button* harvest = player.HarvestLessonButton()) {
      player.TapButton(*harvest);
    }
    player.Step(10);
  }
  return done();
}

}  // namespace TillbrookTest

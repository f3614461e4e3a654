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

// Answers the map's start of screen as a player going on does until `done`, but leaves the gift's
// dialog to the story.
inline bool AnswerUntil(AssembledGame& game, const std::function<bool()>& done, int maxFrames = 60 * 40) {
  return game.AnswerUntil(
      done, [](const Tillbrook::Game::BaseDialog& d) { return dynamic_cast<const Tillbrook::Game::ProgressiveDailyDialog*>(&d); },
      maxFrames);
}

}  // namespace TillbrookTest

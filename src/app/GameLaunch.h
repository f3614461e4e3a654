#pragma once
// The game as the executable starts it: the round's screen and the map's screen registered with
// the services the running application gives them (the player's profile, the map's level
// progress, the level start), then the start chain (StartGame). Tests and tools that play the
// assembled game start it here too, so they play what ships.
#include <memory>

#include "app/ServiceWiring.h"
#include "app/StartGame.h"

namespace Tillbrook::Game {

struct GameLaunchOptions {
  GameStartOptions start;
  // Placeholder looks on the cards (where a frame is seen: a window or a screenshot).
  bool looksShown = false;
  // The split-test groups the round's deal asks; none: the split tests' own (see RegisterRoundScene).
  CohortSource cohorts;
};

std::unique_ptr<GameSession> LaunchGame(Platform::Engine& engine, const GameLaunchOptions& options);

}  // namespace Tillbrook::Game

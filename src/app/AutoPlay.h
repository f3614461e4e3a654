#pragma once
// The developer build's --autoplay: rounds of the assembled game played one after another by the
// player bot, through the touch input (in the window where there is one), with one line per round and the profile's level at the end.
// And its --save-backup: the developer panel's backup button, from the command line.
#include <cstdint>
#include <ostream>

namespace Platform {
class Display;
class Engine;
}

namespace Tillbrook::Game {

struct AutoPlayOptions {
  uint32_t rounds = 1;
  // A round that makes no progress for this long (game time) has stalled.
  double stallSeconds = 30.0;
  // The window the rounds are played in, its taps going through the window's events; none: the
  // taps go straight to the input (headless).
  Platform::Display* window = nullptr;
};

// Plays over the game started on the engine. 0 when every round was played; 3 when one stalled,
// 4 when an error was logged, 5 when the game did not come up, 6 when the game was closed (its
// window) before the rounds were played.
int RunAutoPlay(Platform::Engine& engine, const AutoPlayOptions& options, std::ostream& out);

// Over the game started on the engine, once its start-up is complete: the data module writes the
// backup files of the player's data, and the call waits until they have landed. 0 when they were
// written; 1 when the data module refused (a session that is not kept writes no backup) or a write
// failed, with the reason printed; 5 when the game did not come up.
int RunSaveBackup(std::ostream& out);

}  // namespace Tillbrook::Game

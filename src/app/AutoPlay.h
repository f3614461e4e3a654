#pragma once
// The developer build's --autoplay: rounds of the assembled game played one after another by the
// player bot, through the touch input (in the window where there is one), with one line per round and the profile's level at the
// end. And its --save-backup: the developer panel's backup button, from the command line.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace Platform {
class Display;
class Engine;
}  // namespace Platform

namespace Tillbrook::Game {

struct AutoPlayOptions {
  uint32_t rounds = 1;
  // A round that makes no progress for this long (game time) has stalled.
  double stallSeconds = 30.0;
  // An ad on show runs on real time, not on the game's frames (headless, thousands of frames pass
  // while the ad service plays a few seconds of its ad): it has stalled only once it has been on
  // show for this long of real time.
  double adStallSeconds = 60.0;
  // The window the rounds are played in, its taps going through the window's events; none: the
  // taps go straight to the input (headless).
  Platform::Display* window = nullptr;
  // In the window, a frame is drawn at most this often (real time) while the rounds are played.
  double drawInterval = 1.0 / 15.0;
  // A dialog that comes up this many times with no progress in between is a cycle of dialogs (an
  // offer that fails and comes back): stalled.
  int cycleRepeats = 8;
};

// Tells a stall from a game that moves on, one observation per step. `progress` changes only when
// the game really moves on (the scene, a round, a move, the profile's coins and levels); `dialog`
// names the dialog on top (empty when none). Stalled: nothing changed for stallSeconds of game time,
// or an ad stayed on show for adStallSeconds of real time (while one is on show the game's clock
// counts nothing: the game waits for the ad, and its end is a change). Cycling: one dialog came up
// cycleRepeats times since the last progress.
class AutoPlayWatch {
 public:
  enum class Verdict { Going, Stalled, Cycling };
  struct Clock {
    double game = 0;  // the game's clock, seconds
    double real = 0;  // real time, seconds
  };
  AutoPlayWatch(double stallSeconds, int cycleRepeats, double adStallSeconds = 60.0)
      : stallSeconds_(stallSeconds), adStallSeconds_(adStallSeconds), cycleRepeats_(cycleRepeats) {}
  Verdict Observe(const std::string& progress, const std::string& dialog, Clock now, bool adOnShow);
  // The last stall was an ad that did not end.
  bool stalledOnAd() const { return stalledOnAd_; }

 private:
  double stallSeconds_;
  double adStallSeconds_;
  int cycleRepeats_;
  bool started_ = false;
  std::string progress_, dialog_;
  double changedAt_ = 0;
  bool adOnShow_ = false;
  double adSince_ = 0;  // real time
  bool stalledOnAd_ = false;
  std::map<std::string, int> shown_;  // how often each dialog came up since the last progress
};

// Plays over the game started on the engine. 0 when every round was played; 3 when one stalled
// (no change for stallSeconds, or a cycle of dialogs), 4 when an error was logged, 5 when the game
// did not come up, 6 when the game was closed (its window) before the rounds were played.
int RunAutoPlay(Platform::Engine& engine, const AutoPlayOptions& options, std::ostream& out);

// Over the game started on the engine, once its start-up is complete: the data module writes the
// backup files of the player's data, and the call waits until they have landed. 0 when they were
// written; 1 when the data module refused (a session that is not kept writes no backup) or a write
// failed, with the reason printed; 5 when the game did not come up.
int RunSaveBackup(std::ostream& out);

}  // namespace Tillbrook::Game

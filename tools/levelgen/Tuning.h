#pragma once
// Tunes each level of the road to its target difficulty by playing it: the greedy and the
// values-aware player (tools/winrates/Players.h) play the level's own deal over a fixed set of
// seeds, with the mechanics' rules where the level has mechanics, and the ladder of deal weights and
// deck sizes is searched for the rung whose mean win rate of the two lies nearest the target.
#include <cstdint>
#include <vector>

#include "LevelDesigns.h"

namespace Tillbrook::Tools {

struct TuningResult {
  int32_t rung = 0;    // index into DifficultyLadder(); -1: kept as designed
  double winRate = 0;  // measured at that rung
  double target = 0;
};

// The share of rounds the two players win, each over seeds 1..seeds. -1 when the level does not
// load.
double WinRate(const Design& design, int32_t seeds);

// The rung nearest the target (the ladder is searched by halving: its win rate falls rung by rung).
TuningResult Tune(const Design& design, double target, int32_t seeds);

// Tunes every design in `jobs` worker processes; the results in design order. Empty when a
// worker failed.
std::vector<TuningResult> TuneAll(const std::vector<Design>& designs, int32_t seeds, int32_t jobs);

// The design at a rung of the ladder (as designed for rung -1).
Design AtRung(Design design, int32_t rung);

}  // namespace Tillbrook::Tools

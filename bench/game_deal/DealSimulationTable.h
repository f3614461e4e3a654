#pragma once
// The simulation table of the predicted-result deal: rounds per outcome on every starter level.
#include <cstdint>
#include <ostream>

namespace DealBench {

struct SimulationSettings {
  int32_t rounds = 100;         // per outcome and level
  float mistakeRate = 0.0f;     // the player's chance to draw although a card fits
  int32_t truthfulCohort = 0;   // "more_truthful_balance"
  int32_t generatorCohort = 0;  // "new_chain_generator"
};

// Plays the rounds and writes the table; false when a level could not be played.
bool RunSimulation(const SimulationSettings& settings, std::ostream& out);

}  // namespace DealBench

#pragma once
// The phases of a bar that is filled in steps, each phase ending in a reward: one layout of the
// bar as configurations store it (the member names are the stored ones; "Coast" is spelled so in
// the stored form).
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataItem.h"

namespace Tillbrook::Game {

struct PhaseData {
  int32_t Number = 0;       // from 1
  std::string RewardType;   // the kind of reward item at the phase's end
  int32_t RewardCount = 0;  // before any multiplier
  int32_t Coast = 0;        // points needed within this phase (one step each)
  int32_t TotalCoast = 0;   // points needed from the bar's start up to and including this phase

  bool IsPhaseCompleted(int32_t points) const { return points >= TotalCoast; }

  template <class V>
  void Fields(V& v) {
    TB_F(Number);
    TB_F(RewardType);
    TB_F(RewardCount);
    TB_F(Coast);
    TB_F(TotalCoast);
  }
};

struct ProgressBarPhases {
  std::vector<PhaseData> Phases;

  template <class V>
  void Fields(V& v) {
    TB_F(Phases);
  }
};

}  // namespace Tillbrook::Game

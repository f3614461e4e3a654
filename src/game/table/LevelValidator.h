#pragma once
// Checks a level before it is played: a level that fails is refused with every fault listed.
//
// It checks card ids (unique, field cards numbered from 1), layers (ids from 1, unique, named by
// every field card), covering (lockedBy and locks, extraLockedBy and extraLocks mirror each
// other, name existing cards of the same pattern, no duplicates, no cycle), enumeration values,
// patterns (numbered 1, 2, ... in list order, every card in one, later patterns only with a door
// mechanic whose doors match them), the deck, the start-animation entries, streak purposes
// (positive steps), prices (helpers that can be bought), and the card references and settings
// of the mechanics.
#include <string>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

class LevelValidator {
 public:
  // Every fault found, in a stable order; empty for a sound level.
  static std::vector<std::string> Validate(const LevelModel& level);
};

}  // namespace Tillbrook::Game

#pragma once
// A level's layout made again in the very objects of a spent layout of the same level, for the
// tools that play one level round after round.
#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

// Makes `spent` (a copy of `level` whose round is over, and that nothing else holds) the copy
// that level.CloneReusing(spent) gives, in place: each record, layer record and list is refilled
// from the level rather than let go and made again. Only when every card record of `spent` is held
// by nothing else and the lists of cards and of the deck have the level's lengths; false, with
// `spent` left as it was, otherwise.
bool RefillLayout(LevelModel& spent, const LevelModel& level);

}  // namespace Tillbrook::Game

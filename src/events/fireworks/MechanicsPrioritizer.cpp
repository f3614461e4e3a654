/*
 * Orders kinds of mechanics by a fixed table, the lower number first. Compare takes the table's
 * order when both kinds are listed; otherwise it logs the unlisted one and compares keys that put
 * listed kinds ahead. Each copy, such as the one an ordered set holds, has its own record of kinds
 * already logged.
 */
#include "events/fireworks/MechanicsPrioritizer.h"

#include <limits>
#include <string>
#include <tuple>

#include "game/mechanics/MechanicUtils.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

// The numbers must stay distinct: two kinds sharing one would compare equal, and an ordered set
// would drop the second.
MechanicsPrioritizer::MechanicsPrioritizer()
    : _priorities{{Mechanics::BOMB_CARD, 0},
                  {Mechanics::MULTIRANK_CARD, 1},
                  {Mechanics::BEE, 2},
                  {Mechanics::NET_CARD, 3},
                  {Mechanics::KEYLOCK_CARD, 4},
                  {Mechanics::BASKET, 5},
                  {Mechanics::LOCK, 6},
                  {Mechanics::DOOR, 7},
                  {Mechanics::MAGNET_CARD, 8},
                  {Mechanics::ONLYSUIT_CARD, 9},
                  {Mechanics::CURTAINS, 10},
                  {Mechanics::CURTAINS_RANDOM, 11},
                  {Mechanics::MOVING_PATTERN, 12},
                  {Mechanics::WILD_CARD, 13},
                  {Mechanics::REWARD_CARD, 14},
                  {Mechanics::FIREWORKS, std::numeric_limits<int32_t>::max()}} {}

int32_t MechanicsPrioritizer::Compare(Mechanics x, Mechanics y) const {
  if (x == y) return 0;
  const auto ix = _priorities.find(x);
  const auto iy = _priorities.find(y);
  if (ix != _priorities.end() && iy != _priorities.end()) return ix->second < iy->second ? -1 : ix->second > iy->second ? 1 : 0;
  // When neither kind is listed, only x is reported by this call.
  const Mechanics unknown = ix == _priorities.end() ? x : y;
  if (logged_.insert(unknown).second)
    Platform::Log::Error("[Fireworks]", "cant compare " + std::string(MechanicUtils::GetValueName(x)) + " and " +
                                            std::string(MechanicUtils::GetValueName(y)) + "! " +
                                            std::string(MechanicUtils::GetValueName(unknown)) +
                                            " goes after every kind of the table");
  // Listed kinds first; among the unlisted, by value.
  const auto key = [this](Mechanics k) {
    const auto it = _priorities.find(k);
    return it != _priorities.end() ? std::tuple<int, int64_t>(0, it->second)
                                   : std::tuple<int, int64_t>(1, static_cast<int64_t>(k));
  };
  // Never 0 here: x and y differ, so their keys do too. A listed kind of priority 3 gives (0, 3)
  // and precedes an unlisted (1, 2).
  return key(x) < key(y) ? -1 : 1;
}

}  // namespace Tillbrook::Game

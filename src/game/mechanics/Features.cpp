/*
 * Keeps the list of mechanic kinds that lock a card; Lock adds a kind just once, so a single
 * Unlock takes it off again, and unlocking an absent kind changes nothing.
 */
#include "game/mechanics/Features.h"

#include <algorithm>

namespace Tillbrook::Game {

bool Features::IsLockedBy(Mechanics mechanic) const {
  return std::find(lockedByFeatures.begin(), lockedByFeatures.end(), mechanic) != lockedByFeatures.end();
}

void Features::Lock(Mechanics mechanic) {
  if (!IsLockedBy(mechanic)) lockedByFeatures.push_back(mechanic);
}

void Features::Unlock(Mechanics mechanic) {
  const auto it = std::find(lockedByFeatures.begin(), lockedByFeatures.end(), mechanic);
  if (it != lockedByFeatures.end()) lockedByFeatures.erase(it);
}

}  // namespace Tillbrook::Game

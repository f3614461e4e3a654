#pragma once
// The two profile counters the draw deck touches. Kept in a unit of its own: the profile's
// headers and the round's model headers do not meet in one translation unit.
#include <cstdint>
#include <memory>

namespace Tillbrook::Game {

class UserProfileData;

namespace ProfileCounters {
int32_t PlayedLevelsAmount(const UserProfileData& profile);
void AddMissedAvailableTurn(UserProfileData& profile);
}  // namespace ProfileCounters

}  // namespace Tillbrook::Game

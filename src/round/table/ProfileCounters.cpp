/*
 * Forwards to the profile: one function reads its count of played levels, the other raises its
 * missed-turn count by one.
 */
#include "round/table/ProfileCounters.h"

#include "data/UserProfileData.h"

namespace Tillbrook::Game::ProfileCounters {

int32_t PlayedLevelsAmount(const UserProfileData& profile) { return profile.PlayedLevelsAmount(); }

void AddMissedAvailableTurn(UserProfileData& profile) {
  profile.SetMissedAvailableTurnsAmount(profile.MissedAvailableTurnsAmount() + 1);
}

}  // namespace Tillbrook::Game::ProfileCounters

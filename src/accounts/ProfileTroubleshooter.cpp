/*
 * Sets, once per profile, how many played days the app rater leaves out.
 */
#include "accounts/ProfileTroubleshooter.h"

#include "data/UserProfileData.h"

namespace Tillbrook::Game {

void ProfileTroubleshooter::Repair(UserProfileData& profile, std::optional<int32_t> daysForStartAppRater) {
  if (profile.AppRaterStartedDateSolved()) return;
  // Set aside once; a repaired profile keeps its offset for good.
  const int32_t offset = profile.CompleteLevelsAmount() > 0 ? profile.PlayedDaysCount() - daysForStartAppRater.value_or(0) : 0;
  // For 30 played days and a start day of 7 the offset is 23.
  profile.SetDiffNumberDaysForOldUsersHaventSeenAppRater(offset);
  // Marked last, so a run cut off earlier repairs the profile again.
  profile.SetAppRaterStartedDateSolved(true);
}

Platform::Routine ProfileTroubleshooter::Init() {
  if (const auto profile = services_.profile ? services_.profile() : nullptr)
    Repair(*profile, services_.daysForStartAppRater ? services_.daysForStartAppRater() : std::nullopt);
  SetIsInitialized(true);
  co_return;
}

}  // namespace Tillbrook::Game

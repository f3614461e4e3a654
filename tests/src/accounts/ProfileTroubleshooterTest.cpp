// The start-up repair of old profiles: the app rater's day count of a player who played before the
// rater arrived starts at the rater's start day, once.
#include <gtest/gtest.h>

#include <optional>

#include "accounts/ProfileTroubleshooter.h"
#include "data/UserProfileData.h"

namespace Tillbrook::Game {
namespace {

TEST(ProfileTroubleshooter, AnOldPlayersRaterCountStartsAtTheStartDayOnceAndANewPlayersAtTheFirstDay) {
  struct Case {
    const char* name;
    int32_t completed, playedDays;
    bool solved;
    int32_t offsetBefore;
    std::optional<int32_t> startDay;
    int32_t offsetAfter;
  };
  const Case cases[] = {
      {"old player", 12, 10, false, 0, 3, 7},
      {"old player, no configuration", 12, 10, false, 0, std::nullopt, 10},
      {"new player", 0, 2, false, 5, 3, 0},
      {"repaired before", 12, 10, true, 4, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserProfileData profile;
    profile.SetCompleteLevelsAmount(c.completed);
    profile.SetPlayedDaysCount(c.playedDays);
    profile.SetAppRaterStartedDateSolved(c.solved);
    profile.SetDiffNumberDaysForOldUsersHaventSeenAppRater(c.offsetBefore);
    ProfileTroubleshooter::Repair(profile, c.startDay);
    EXPECT_EQ(profile.DiffNumberDaysForOldUsersHaventSeenAppRater(), c.offsetAfter);
    EXPECT_TRUE(profile.AppRaterStartedDateSolved());
    // A second start changes nothing more, even with more days played.
    profile.SetPlayedDaysCount(c.playedDays + 5);
    ProfileTroubleshooter::Repair(profile, c.startDay);
    EXPECT_EQ(profile.DiffNumberDaysForOldUsersHaventSeenAppRater(), c.offsetAfter);
  }
}

}  // namespace
}  // namespace Tillbrook::Game

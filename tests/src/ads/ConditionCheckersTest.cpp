// The conditions of the placements, and the period rule of the view limit at its UTC boundaries.
#include <gtest/gtest.h>

#include "ads/ConditionCheckers.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"

namespace {
namespace CC = Corvanta::Ads::ConditionCheckers;
using Tillbrook::Game::RewardedAdsData;
using Tillbrook::Game::UserProfileData;

// Gives each test its own profile with default values. Both steps run before it is handed out,
// because the tests write straight into child records such as FreeHelpers and PaymentHistory.
std::shared_ptr<UserProfileData> Profile() {
  auto p = std::make_shared<UserProfileData>();
  p->InitDefaultValuesOnCreate();
  p->InjectChildData();
  return p;
}

TEST(Conditions, CoinsPassAtTheLimitsAndFailAboveThem) {
  auto p = Profile();
  // The checker takes a getter instead of a profile, so the changes made below between two calls
  // of Check() are seen by the same checker.
  CC::CoinsConditionChecker c(10500, 2, [p] { return p; });
  p->coins = 10500;
  p->FreeHelpers->freeRound.value = 2;
  EXPECT_TRUE(c.Check());
  p->coins = 10501;
  EXPECT_FALSE(c.Check());
  // Coins go back to the limit first, so the failure below can come from the free rounds alone: 3
  // against a limit of 2.
  p->coins = 10500;
  p->FreeHelpers->freeRound.value = 3;
  EXPECT_FALSE(c.Check());
}

TEST(Conditions, UsesPerSession) {
  auto d = std::make_shared<RewardedAdsData>("ExtraCards");
  // With one view already counted, a limit of 2 still leaves a view, while limits of 1 and 0 leave
  // none. So the count must be below the limit, and -1 stands for no limit.
  d->showCountInSession = 1;
  EXPECT_FALSE(CC::UsesPerSessionConditionChecker(d, 0).Check());
  EXPECT_TRUE(CC::UsesPerSessionConditionChecker(d, -1).Check());
  EXPECT_TRUE(CC::UsesPerSessionConditionChecker(d, 2).Check());
  EXPECT_FALSE(CC::UsesPerSessionConditionChecker(d, 1).Check());
}

// One row of the table: the level of the first purchase (0 in the rows without one), the levels
// played, whether the buy button was ever pressed, and the expected answer.
struct LevelCase {
  int firstPurchaseLevel;
  int played;
  bool pressedBuy;
  bool passes;
};
class LevelAndAttemptTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelAndAttemptTest, ThresholdsByWhatThePlayerDidInTheMarket) {
  auto p = Profile();
  p->totalPlayedLevelsAmount = GetParam().played;
  p->PaymentHistory->buyButtonWasClickedOnce = GetParam().pressedBuy;
  // 60 is the lower threshold and 80 the higher one. Pressing buy without a purchase moves a
  // player from the first to the second: 70 levels pass without the press and fail with it, and 80
  // pass again.
  CC::LevelAndAttemptPurchaseConditionChecker c(GetParam().firstPurchaseLevel, 60, 80, [p] { return p; });
  EXPECT_EQ(c.Check(), GetParam().passes);
}

// A first purchase at level 65 keeps the threshold at 60 even though buy was pressed, so 60 played
// levels pass. One at level 30 changes nothing against 0: 70 levels pass without the press and
// fail with it.
INSTANTIATE_TEST_SUITE_P(Table, LevelAndAttemptTest,
                         ::testing::Values(LevelCase{0, 70, false, true}, LevelCase{0, 70, true, false},
                                           LevelCase{0, 59, false, false}, LevelCase{0, 80, true, true},
                                           LevelCase{65, 60, true, true}, LevelCase{65, 59, false, false},
                                           LevelCase{30, 70, false, true}, LevelCase{30, 70, true, false}));

// 2026-12-28 00:00:00 UTC.
constexpr std::int64_t kDay = 1'798'416'000;

struct PeriodCase {
  const char* name;
  std::int64_t periodOffset;
  std::int32_t views;
  std::int64_t now;  // seconds
  bool passes;
};
class PeriodTest : public ::testing::TestWithParam<PeriodCase> {};

// Three views on a day that began at kDay: the rule holds the limit until 00:00 UTC of the next day.
TEST_P(PeriodTest, TheLimitHoldsUntilTheNextPeriodBegins) {
  const auto& c = GetParam();
  auto d = std::make_shared<RewardedAdsData>("FreeGame");
  d->lastCollectedPeriod = 0;
  // The run of counted views starts at this second, and the period is measured from here, not from
  // the time of the last view.
  d->lastCounterStartTimeUnixSeconds = kDay;
  d->showCountPerPeriod = c.views;
  // The checker's clock gives milliseconds while the table and the record hold seconds, hence the
  // factor of 1000.
  CC::TimeConditionChecker t(d, c.periodOffset, 3, [now = c.now] { return now * 1000; });
  EXPECT_EQ(t.Check(), c.passes) << c.name;
}

// The stored count stays 3 in the midnight row, yet the check passes, since 86400 elapsed seconds
// fill one period; at 86399 it still fails. With an offset of 0 no time frees the limit, so three
// views still block after ten days.
INSTANTIATE_TEST_SUITE_P(UtcDay, PeriodTest,
                         ::testing::Values(PeriodCase{"two views leave one", 86400, 2, kDay + 3600, true},
                                           PeriodCase{"three views at noon", 86400, 3, kDay + 43200, false},
                                           PeriodCase{"a second before midnight", 86400, 3, kDay + 86399, false},
                                           PeriodCase{"at midnight", 86400, 3, kDay + 86400, true},
                                           PeriodCase{"days later, the app closed", 86400, 3, kDay + 5 * 86400 + 1, true},
                                           PeriodCase{"no period: only the count", 0, 3, kDay + 10 * 86400, false},
                                           PeriodCase{"no period, under the count", 0, 2, kDay + 10 * 86400, true}));

TEST(Period, TheNextPeriodStartsOnePeriodAfterTheRunsMidnight) {
  auto d = std::make_shared<RewardedAdsData>("FreeGame");
  d->lastCollectedPeriod = 4;
  d->lastPeriod = 4;
  d->lastCounterStartTimeUnixSeconds = kDay;
  // Two hours into the run no full period has passed, so the period stays 4. The next one starts
  // at kDay + 86400, not 86400 seconds after now, which would be kDay + 93600.
  CC::TimeConditionChecker t(d, 86400, 3, [] { return (kDay + 7200) * 1000; });
  EXPECT_EQ(t.GetPeriod(), 4);
  EXPECT_EQ(t.GetNextPeriodStartSeconds(), kDay + 86400);
}

TEST(Record, SetPeriodEndsTheCountOfAnEarlierRunOnly) {
  RewardedAdsData d("FreeGame");
  d.showCountPerPeriod = 3;
  d.lastCollectedPeriod = 2;
  // Period 2 equals the last collected one, so the three views stay and just lastPeriod moves.
  // Period 3 lies beyond it, and the count drops to 0.
  d.SetPeriod(2);
  EXPECT_EQ(d.showCountPerPeriod, 3);
  EXPECT_EQ(d.lastPeriod, 2);
  d.SetPeriod(3);
  EXPECT_EQ(d.showCountPerPeriod, 0);
  EXPECT_EQ(d.lastPeriod, 3);
  d.showCountInSession = 5;
  d.showCountTotal = 7;
  // DropAll clears the period and the session count but leaves the total of 7 views standing.
  d.DropAll();
  EXPECT_EQ(d.lastPeriod, 0);
  EXPECT_EQ(d.showCountInSession, 0);
  EXPECT_EQ(d.showCountTotal, 7);
}

}  // namespace

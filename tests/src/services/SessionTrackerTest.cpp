#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "services/NotificationManager.h"
#include "services/SessionTracker.h"

namespace {

using Corvanta::Core::Sessions::SessionTracker;

struct StoredSessionCase {
  const char* name;
  std::optional<int32_t> stored;
  int32_t expected;
};

class SessionTrackerStart : public ::testing::TestWithParam<StoredSessionCase> {};

TEST_P(SessionTrackerStart, NumbersTheSessionAfterTheStoredOneAndKeepsIt) {
  const StoredSessionCase& c = GetParam();
  std::optional<int32_t> saved;
  SessionTracker tracker;
  EXPECT_EQ(tracker.Index(), 0);
  EXPECT_EQ(tracker.Id(), "") << "no session before start";
  tracker.SetStore([&] { return c.stored; }, [&](int32_t index) { saved = index; });
  tracker.Init();
  EXPECT_TRUE(tracker.IsInitialized());
  EXPECT_EQ(tracker.Index(), c.expected);
  EXPECT_EQ(tracker.Id(), std::to_string(c.expected));
  EXPECT_EQ(saved, c.expected) << "kept at once, so a launch that dies early still counts";
}

INSTANTIATE_TEST_SUITE_P(Stored, SessionTrackerStart,
                         ::testing::Values(StoredSessionCase{"FirstLaunch", std::nullopt, 1},
                                           StoredSessionCase{"AfterTheFourth", 4, 5}, StoredSessionCase{"CorruptNegative", -3, 1},
                                           StoredSessionCase{"AtTheLimit", std::numeric_limits<int32_t>::max(),
                                                             std::numeric_limits<int32_t>::max()}),
                         [](const ::testing::TestParamInfo<StoredSessionCase>& info) { return std::string(info.param.name); });

TEST(LocalNotificationManager, SchedulingAKeyAgainReplacesItsEarlierReminder) {
  Corvanta::Notifications::LocalNotificationManager notifications;
  notifications.CreateBasicNotification("DailyBonus", 0);
  notifications.CreateBasicNotification("Other", 60);
  notifications.CreateBasicNotification("DailyBonus", 30);
  ASSERT_EQ(notifications.scheduled().size(), 2u);
  EXPECT_EQ(notifications.scheduled()[0].key, "Other");
  EXPECT_EQ(notifications.scheduled()[1].key, "DailyBonus");
  EXPECT_EQ(notifications.scheduled()[1].delaySeconds, 30);
}

}  // namespace

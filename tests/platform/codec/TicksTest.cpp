/*
 * Checks the conversions between calendar dates, Unix milliseconds and ticks, which are units of
 * 100 nanoseconds counted from the start of year 1. Known instants are converted both ways, then
 * random ticks go to date parts and back. The last test covers impossible dates and ticks outside
 * the range.
 */
#include "platform/codec/Ticks.h"

#include <gtest/gtest.h>

#include <random>

namespace Platform {
namespace {

// The last two date fields are milliseconds and the ticks left over, 0 to 9999, since a
// millisecond has 10000 ticks. Days of the week count from Sunday as 0, so Thursday, 1 January
// 1970, is 4.
struct Known {
  DateParts date;
  std::int64_t ticks;
  int dayOfWeek;
};

// Independent values: .NET DateTime ticks of these UTC instants.
const Known kKnown[] = {
    {{1, 1, 1, 0, 0, 0, 0, 0}, 0, 1},
    {{1970, 1, 1, 0, 0, 0, 0, 0}, 621355968000000000, 4},
    {{2000, 1, 1, 0, 0, 0, 0, 0}, 630822816000000000, 6},
    {{2024, 2, 29, 12, 34, 56, 789, 0}, 638448068967890000, 4},
    {{1969, 7, 20, 20, 17, 40, 0, 0}, 621214138600000000, 0},
    {{9999, 12, 31, 23, 59, 59, 999, 9999}, kMaxTicks, 5},
};

TEST(Ticks, KnownDatesBothWays) {
  for (const auto& k : kKnown) {
    SCOPED_TRACE(k.ticks);
    auto ticks = TicksFromDate(k.date);
    ASSERT_TRUE(ticks) << ticks.error;
    EXPECT_EQ(*ticks, k.ticks);
    auto date = DateFromTicks(k.ticks);
    ASSERT_TRUE(date) << date.error;
    EXPECT_EQ(*date, k.date);
    EXPECT_EQ(DayOfWeekFromTicks(k.ticks), k.dayOfWeek);
  }
}

TEST(Ticks, UnixMillisecondsBothWays) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 621355968000000000},
      {1709210096789, 638448068967890000},
      {-14182940000, 621214138600000000},
      {-1, 621355967999990000},
  };
  for (const auto& [ms, ticks] : cases) {
    EXPECT_EQ(TicksFromUnixMs(ms), ticks) << ms;
    EXPECT_EQ(UnixMsFromTicks(ticks), ms) << ms;
  }
  // Ticks between two milliseconds belong to the earlier one, before 1970 as after.
  EXPECT_EQ(UnixMsFromTicks(kUnixEpochTicks + 9999), 0);
  // Division that truncates toward zero would give 0 here, as -1 / 10000 does, so the conversion
  // has to round down.
  EXPECT_EQ(UnixMsFromTicks(kUnixEpochTicks - 1), -1);
  // Milliseconds beyond the date range stop at its ends instead of overflowing.
  EXPECT_EQ(TicksFromUnixMs(std::numeric_limits<std::int64_t>::max()), kMaxTicks);
  EXPECT_EQ(TicksFromUnixMs(std::numeric_limits<std::int64_t>::min()), kMinTicks);
}

TEST(Ticks, RandomTicksRoundTripThroughDateParts) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937_64 rng(11);
  // Both bounds are inclusive, so the first and the last tick may be drawn too.
  std::uniform_int_distribution<std::int64_t> any(kMinTicks, kMaxTicks);
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t ticks = any(rng);
    auto date = DateFromTicks(ticks);
    ASSERT_TRUE(date);
    EXPECT_EQ(*TicksFromDate(*date), ticks);
  }
}

TEST(Ticks, InvalidPartsAndRangesAreRefused) {
  // Each row breaks one field. 2100 is no leap year because it divides by 100 but not by 400,
  // whereas 2000, accepted below, divides by both. A 60th second is refused, so leap seconds
  // cannot be expressed.
  const DateParts bad[] = {
      {0, 1, 1},
      {10000, 1, 1},
      {2023, 2, 29},
      {2100, 2, 29},
      {2024, 4, 31},
      {2024, 13, 1},
      {2024, 0, 1},
      {2024, 1, 0},
      {2024, 1, 1, 24},
      {2024, 1, 1, 0, 60},
      {2024, 1, 1, 0, 0, 60},
      {2024, 1, 1, 0, 0, 0, 1000},
      {2024, 1, 1, 0, 0, 0, 0, 10000},
      {2024, 1, 1, -1},
  };
  for (const auto& d : bad) {
    auto r = TicksFromDate(d);
    ASSERT_FALSE(r) << d.year << "-" << d.month << "-" << d.day;
    EXPECT_NE(r.error.find("not a valid date"), std::string::npos);
  }
  EXPECT_TRUE(TicksFromDate({2000, 2, 29}));
  EXPECT_FALSE(DateFromTicks(-1));
  EXPECT_FALSE(DateFromTicks(kMaxTicks + 1));
  // The day of the week is a plain number without an error text, so -1, outside 0 to 6, marks
  // ticks out of range.
  EXPECT_EQ(DayOfWeekFromTicks(-1), -1);
}

}  // namespace
}  // namespace Platform

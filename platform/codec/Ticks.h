#pragma once
// Date-time values as stored: 100-ns ticks since 0001-01-01 00:00:00 UTC (proleptic Gregorian), the
// range 0001-01-01 .. 9999-12-31 23:59:59.9999999. Conversions to and from Unix milliseconds and from
// and to UTC calendar parts.
#include <cstdint>

#include "platform/codec/Result.h"

namespace Platform {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
inline constexpr std::int64_t kMinTicks = 0;
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

// ticks = unixMs * 10000 + 621355968000000000. Milliseconds outside the tick range give the nearest
// end of the range (kMinTicks or kMaxTicks) instead of overflowing.
std::int64_t TicksFromUnixMs(std::int64_t unixMs);
// The reverse, rounding down to whole milliseconds (also before 1970).
std::int64_t UnixMsFromTicks(std::int64_t ticks);

struct DateParts {
  int year = 1;         // 1..9999
  int month = 1;        // 1..12
  int day = 1;          // 1..days of the month
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..59
  int millisecond = 0;  // 0..999
  int subTicks = 0;     // 0..9999: ticks below the millisecond

  bool operator==(const DateParts&) const = default;
};

// Refuses parts out of their ranges (30 February, hour 24, year 0, ...).
Result<std::int64_t> TicksFromDate(const DateParts& parts);
// Refuses ticks outside kMinTicks..kMaxTicks.
Result<DateParts> DateFromTicks(std::int64_t ticks);
// 0 = Sunday .. 6 = Saturday; ticks outside the range give -1.
int DayOfWeekFromTicks(std::int64_t ticks);

}  // namespace Platform

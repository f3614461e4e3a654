/*
 * Converts between tick counts, Unix milliseconds and UTC calendar parts by way of whole day
 * numbers. The two calendar helpers count days from 1970-01-01, and kDaysToUnixEpoch shifts that
 * count to and from the tick origin in year 1. Every function is pure, and input outside the range
 * is clamped, refused with a Failure or answered with -1, depending on the function.
 */
#include "platform/codec/Ticks.h"

#include <string>

namespace Platform {
namespace {

constexpr std::int64_t kDaysToUnixEpoch = kUnixEpochTicks / kTicksPerDay;  // 719162
constexpr std::int64_t kMinUnixMs = (kMinTicks - kUnixEpochTicks) / kTicksPerMillisecond;
constexpr std::int64_t kMaxUnixMs = (kMaxTicks - kUnixEpochTicks) / kTicksPerMillisecond;

// Division in C++ truncates toward zero, so one is taken off when a remainder is left and the
// signs differ: one tick before 1970 gives -1 ms, not 0.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the civil date (H. Hinnant's algorithm, proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last and keeps it out of the month
  // formula. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080, and the result is
  // 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters only on the final day of
  // an era: doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

std::int64_t TicksFromUnixMs(std::int64_t unixMs) {
  if (unixMs <= kMinUnixMs) return kMinTicks;
  // kMaxUnixMs is itself truncated, so that millisecond still converts exactly and the next one
  // gives kMaxTicks.
  if (unixMs > kMaxUnixMs) return kMaxTicks;
  return unixMs * kTicksPerMillisecond + kUnixEpochTicks;
}

std::int64_t UnixMsFromTicks(std::int64_t ticks) { return FloorDiv(ticks - kUnixEpochTicks, kTicksPerMillisecond); }

Result<std::int64_t> TicksFromDate(const DateParts& p) {
  // The month is tested before the day because DaysInMonth indexes its table with it; the short
  // circuit keeps month 0 or 13 away from the array.
  if (!InRange(p.year, 1, 9999) || !InRange(p.month, 1, 12) || !InRange(p.day, 1, DaysInMonth(p.year, p.month)) ||
      !InRange(p.hour, 0, 23) || !InRange(p.minute, 0, 59) || !InRange(p.second, 0, 59) || !InRange(p.millisecond, 0, 999) ||
      !InRange(p.subTicks, 0, 9999)) {
    return Failure{"date " + std::to_string(p.year) + "-" + std::to_string(p.month) + "-" + std::to_string(p.day) + " " +
                   std::to_string(p.hour) + ":" + std::to_string(p.minute) + ":" + std::to_string(p.second) + "." +
                   std::to_string(p.millisecond) + " is not a valid date and time"};
  }
  const std::int64_t days =
      DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kDaysToUnixEpoch;
  return days * kTicksPerDay + p.hour * kTicksPerHour + p.minute * kTicksPerMinute + p.second * kTicksPerSecond +
         p.millisecond * kTicksPerMillisecond + p.subTicks;
}

Result<DateParts> DateFromTicks(std::int64_t ticks) {
  // Past this check ticks are not negative, so the divisions and remainders below yield no
  // negative parts.
  if (ticks < kMinTicks || ticks > kMaxTicks)
    return Failure{"ticks " + std::to_string(ticks) + " are outside the date range 0001-01-01..9999-12-31"};
  DateParts p;
  CivilFromDays(ticks / kTicksPerDay - kDaysToUnixEpoch, p.year, p.month, p.day);
  std::int64_t rest = ticks % kTicksPerDay;
  p.hour = static_cast<int>(rest / kTicksPerHour);
  rest %= kTicksPerHour;
  p.minute = static_cast<int>(rest / kTicksPerMinute);
  rest %= kTicksPerMinute;
  p.second = static_cast<int>(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  p.millisecond = static_cast<int>(rest / kTicksPerMillisecond);
  p.subTicks = static_cast<int>(rest % kTicksPerMillisecond);
  return p;
}

int DayOfWeekFromTicks(std::int64_t ticks) {
  if (ticks < kMinTicks || ticks > kMaxTicks) return -1;
  // Day 0 gives 1, Monday; 1970-01-01 is day 719162 and gives 4, Thursday.
  return static_cast<int>((ticks / kTicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}

}  // namespace Platform

/*
 * Converts between tick date-times, Unix times and calendar parts, and works out day boundaries
 * and player shifts. Calendar arithmetic is left to the platform codec, while the rest is plain
 * integer division. Since that division truncates toward zero, the helpers that must floor times
 * before 1970 correct a negative remainder themselves.
 */
#include "core/TimeTools.h"

#include <cmath>

#include "platform/codec/Ticks.h"

namespace Corvanta::Core::Utils {
namespace {
Platform::DateParts PartsOf(const DateTime& d) {
  // Ticks outside the calendar range give no parts, so all the getters read 0.
  auto r = Platform::DateFromTicks(d.Ticks);
  return r ? *r : Platform::DateParts{0, 0, 0, 0, 0, 0, 0, 0};
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  Platform::DateParts p;
  p.year = year;
  p.month = month;
  p.day = day;
  p.hour = hour;
  p.minute = minute;
  p.second = second;
  p.millisecond = millisecond;
  auto r = Platform::TicksFromDate(p);
  // An invalid date and an unset one look the same to callers: both are tick 0.
  return r ? DateTime{*r} : DateTime{};
}

int DateTime::Year() const { return PartsOf(*this).year; }
int DateTime::Month() const { return PartsOf(*this).month; }
int DateTime::Day() const { return PartsOf(*this).day; }
int DateTime::Hour() const { return PartsOf(*this).hour; }
int DateTime::Minute() const { return PartsOf(*this).minute; }
int DateTime::Second() const { return PartsOf(*this).second; }
int DateTime::Millisecond() const { return PartsOf(*this).millisecond; }

int64_t TimeTools::GetUnixMilliseconds(DateTime date) {
  return (date.Ticks - DateTime::kEpochTicks) / DateTime::kTicksPerMillisecond;
}

int64_t TimeTools::GetUnixSeconds(DateTime date) { return (date.Ticks - DateTime::kEpochTicks) / DateTime::kTicksPerSecond; }

DateTime TimeTools::FromUnixMilliseconds(int64_t ms) { return DateTime{Platform::TicksFromUnixMs(ms)}; }

DateTime TimeTools::FromUnixMilliseconds(double ms) {
  // NaN is not above 0, so it lands on the lowest tick together with negative infinity.
  if (!std::isfinite(ms)) return DateTime{ms > 0 ? Platform::kMaxTicks : Platform::kMinTicks};
  // llround rounds halves away from zero; values beyond the tick range are clamped by the codec.
  constexpr double kLimit = 9.2e17;
  // Clamping first keeps llround within 64 bits, where its result is defined.
  const double clamped = ms > kLimit ? kLimit : (ms < -kLimit ? -kLimit : ms);
  return DateTime{Platform::TicksFromUnixMs(static_cast<int64_t>(std::llround(clamped)))};
}

DateTime TimeTools::RoundToDays(DateTime date) {
  int64_t t = date.Ticks;
  int64_t r = t % DateTime::kTicksPerDay;
  // A negative remainder would otherwise move the date to the following midnight.
  if (r < 0) r += DateTime::kTicksPerDay;
  return DateTime{t - r};
}

int64_t TimeTools::FloorToHalfHour(int64_t ms) { return ms / 1'800'000 * 1'800'000; }

int64_t TimeTools::GetDailyIntervalIndex(int64_t timestamp, int64_t intervalIncrementTime) {
  return (timestamp - intervalIncrementTime) / 86'400'000;
}

int64_t TimeTools::PlayerShift(int64_t installTimeMs) { return NormalizeShift(installTimeMs); }

int64_t TimeTools::NormalizeShift(int64_t storedShiftMs) {
  // A stored -1 leaves the remainder -1, becomes 86,399,999 and is floored to 84,600,000, which is
  // 23:30.
  int64_t r = storedShiftMs % kMsPerDay;
  if (r < 0) r += kMsPerDay;
  return r / 1'800'000 * 1'800'000;
}

int64_t TimeTools::UtcDayStart(int64_t ms) { return UtcDayIndex(ms) * kMsPerDay; }

int64_t TimeTools::UtcDayIndex(int64_t ms) {
  const int64_t q = ms / kMsPerDay;
  // For -1 ms the quotient is 0 but the remainder is negative, so the day is -1.
  return ms % kMsPerDay < 0 ? q - 1 : q;
}

// 08:59 UTC on 2 January 1970 still gives 0, and 09:00 gives 1.
int64_t TimeTools::PlayDayIndex(int64_t ms) { return GetDailyIntervalIndex(ms, kDayChangeTime); }

int64_t TimeTools::SecondsLeft(int64_t endMs, int64_t nowSeconds) {
  // The end is cut to whole seconds first: an end at 10,999 ms has nothing left at second 10.
  const int64_t left = endMs / kMsPerSecond - nowSeconds;
  return left > 0 ? left : 0;
}

DateTime TimeTools::ToLocal(int64_t utcMs, int64_t localOffsetSeconds) {
  return FromUnixMilliseconds(utcMs + localOffsetSeconds * kMsPerSecond);
}

}  // namespace Corvanta::Core::Utils

#pragma once
// Time representations of the game and conversions between them.
// - Unix milliseconds / seconds: signed 64-bit counts since 1970-01-01 00:00:00 UTC.
// - DateTime: a UTC date and time as 100-ns ticks since 0001-01-01 00:00:00 (the stored format:
//   ticks = Unix ms * 10,000 + 621,355,968,000,000,000). Tick 0 means unset.
// - Calendar time: the time written in the live-ops calendars. A player sees it moved by their shift
//   (their install time of day floored to 30 minutes), so real = calendar + shift.
// - UTC days begin at 00:00 UTC; play days begin at 09:00 UTC.
// Every feature reads "now" from the one clock (TimeManager) and converts with these helpers.
#include <compare>
#include <cstdint>

namespace Corvanta::Core::Utils {

struct DateTime {
  int64_t Ticks = 0;

  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
  static constexpr int64_t kEpochTicks = 621'355'968'000'000'000;

  static constexpr DateTime Epoch() { return DateTime{kEpochTicks}; }
  // From UTC calendar parts; invalid parts give the zero date-time.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

  bool IsZero() const { return Ticks == 0; }
  DateTime AddHours(int64_t hours) const { return {Ticks + hours * kTicksPerHour}; }
  DateTime AddMilliseconds(int64_t ms) const { return {Ticks + ms * kTicksPerMillisecond}; }

  // UTC calendar parts (0 for a date-time outside the calendar range).
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  auto operator<=>(const DateTime&) const = default;
};

class TimeTools {
 public:
  // (date - epoch) in milliseconds / seconds, truncated toward zero.
  static int64_t GetUnixMilliseconds(DateTime date);
  static int64_t GetUnixSeconds(DateTime date);
  // The epoch plus ms.
  static DateTime FromUnixMilliseconds(int64_t ms);
  // The epoch plus ms rounded to the nearest whole millisecond, halves away from zero.
  static DateTime FromUnixMilliseconds(double ms);
  // 00:00:00 of the same calendar day.
  static DateTime RoundToDays(DateTime date);
  // ms / 1,800,000 * 1,800,000 (integer division truncating toward zero).
  static int64_t FloorToHalfHour(int64_t ms);
  // Whole days since the epoch when days begin intervalIncrementTime ms after midnight UTC:
  // (timestamp - intervalIncrementTime) / 86,400,000, truncating toward zero.
  static int64_t GetDailyIntervalIndex(int64_t timestamp, int64_t intervalIncrementTime);

  static constexpr int64_t kMsPerSecond = 1'000;
  static constexpr int64_t kMsPerHour = 3'600'000;
  static constexpr int64_t kMsPerDay = 86'400'000;
  // A play day runs from 09:00 UTC to 09:00 UTC of the next day.
  static constexpr int64_t kDayChangeTime = 32'400'000;

  // The player's shift from their install time: floored to 30 minutes, taken within its UTC day, so
  // 0 <= shift < one day.
  static int64_t PlayerShift(int64_t installTimeMs);
  // A stored shift as the calendars use it: floored to 30 minutes and brought into [0, one day) (a
  // stored value may carry a marker millisecond or come from an older save).
  static int64_t NormalizeShift(int64_t storedShiftMs);
  static constexpr int64_t ToCalendarTime(int64_t realMs, int64_t shiftMs) { return realMs - shiftMs; }
  static constexpr int64_t ToRealTime(int64_t calendarMs, int64_t shiftMs) { return calendarMs + shiftMs; }
  // 00:00 UTC of the UTC day of ms, and that day's number since 1970-01-01 (both floored, so times
  // before 1970 fall on their own day).
  static int64_t UtcDayStart(int64_t ms);
  static int64_t UtcDayIndex(int64_t ms);
  // The play-day index: GetDailyIntervalIndex(ms, 09:00 UTC).
  static int64_t PlayDayIndex(int64_t ms);
  // Whole days from `fromMs` to `toMs`, truncated toward zero.
  static int64_t WholeDaysBetween(int64_t fromMs, int64_t toMs) { return (toMs - fromMs) / kMsPerDay; }
  // Whole seconds left until endMs at nowSeconds, never below 0.
  static int64_t SecondsLeft(int64_t endMs, int64_t nowSeconds);
  // The local date and time of a UTC moment at the device's offset from UTC.
  static DateTime ToLocal(int64_t utcMs, int64_t localOffsetSeconds);

  // Unix ms at which the application object was created.
  static int64_t StartTime() { return startTime_; }
  static void SetStartTime(int64_t ms) { startTime_ = ms; }

 private:
  static inline int64_t startTime_ = 0;
};

}  // namespace Corvanta::Core::Utils

#pragma once
// What the player's records need of the world around them: the game clock, the local time zone and
// the application's version text. The application frame sets these at start (its time module and
// build record); tests set them to fixed values. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace Tillbrook::Game {

// 100 ns ticks from 0001-01-01 00:00 at the Unix epoch.
inline constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;
inline constexpr std::int64_t kTicksPerMillisecond = 10000;
inline constexpr std::int64_t kMillisecondsPerDay = 86400000;
inline constexpr std::int64_t kHalfHourMs = 1800000;

inline constexpr std::int64_t UnixMsToTicks(std::int64_t ms) { return ms * kTicksPerMillisecond + kTicksAtUnixEpoch; }
inline constexpr std::int64_t TicksToUnixMs(std::int64_t ticks) { return (ticks - kTicksAtUnixEpoch) / kTicksPerMillisecond; }
// Floors a Unix ms time to the half hour (toward minus infinity).
inline constexpr std::int64_t FloorToHalfHour(std::int64_t ms) {
  const std::int64_t r = ms % kHalfHourMs;
  return r < 0 ? ms - r - kHalfHourMs : ms - r;
}

class DataEnvironment {
 public:
  // The game clock in Unix ms (device UTC plus the developer hour shift).
  static std::int64_t Now();
  static void SetClock(std::function<std::int64_t()> nowMs);
  // The local time zone's offset from UTC in ms at a Unix ms moment.
  static std::int64_t LocalOffsetMs(std::int64_t unixMs);
  static void SetLocalOffset(std::function<std::int64_t(std::int64_t)> offsetMs);
  // The current local date and time in ticks.
  static std::int64_t LocalNowInTicks();

  // The application's version text ("major.minor.patch").
  static const std::string& ApplicationVersion();
  static void SetApplicationVersion(std::string version);

  // Back to the device clock, the system time zone and the build's version.
  static void Reset();
};

}  // namespace Tillbrook::Game

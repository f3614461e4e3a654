/*
 * Keeps the clock, the zone offset and the version text in one replaceable state. Readers call the
 * function set there and fall back to the device's own when it is empty. Local ticks combine both
 * functions.
 */
#include "data/DataEnvironment.h"

#include <chrono>
#include <ctime>

#ifndef TB_APP_VERSION
#define TB_APP_VERSION "1.0.0"
#endif

namespace Tillbrook::Game {
namespace {

std::int64_t DeviceNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemOffset(std::int64_t unixMs) {
  std::time_t t = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // tm_gmtoff is seconds east of UTC, daylight saving included: UTC+2 gives 7200, so 7200000 ms.
  return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

struct State {
  std::function<std::int64_t()> now = DeviceNow;
  std::function<std::int64_t(std::int64_t)> offset = SystemOffset;
  std::string version = TB_APP_VERSION;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

std::int64_t DataEnvironment::Now() { return S().now ? S().now() : DeviceNow(); }
void DataEnvironment::SetClock(std::function<std::int64_t()> nowMs) { S().now = std::move(nowMs); }
std::int64_t DataEnvironment::LocalOffsetMs(std::int64_t unixMs) {
  return S().offset ? S().offset(unixMs) : SystemOffset(unixMs);
}
void DataEnvironment::SetLocalOffset(std::function<std::int64_t(std::int64_t)> offsetMs) { S().offset = std::move(offsetMs); }
std::int64_t DataEnvironment::LocalNowInTicks() {
  // From the game clock, so that a test's fixed clock fixes this too; the developer hour shift is
  // 0 in play.
  const std::int64_t now = Now();
  // One clock reading serves both terms, so the offset belongs to the very moment it shifts.
  return UnixMsToTicks(now + LocalOffsetMs(now));
}
// The reference is to the live state: a later set or Reset changes the text behind it.
const std::string& DataEnvironment::ApplicationVersion() { return S().version; }
void DataEnvironment::SetApplicationVersion(std::string version) { S().version = std::move(version); }
void DataEnvironment::Reset() { S() = State{}; }

}  // namespace Tillbrook::Game

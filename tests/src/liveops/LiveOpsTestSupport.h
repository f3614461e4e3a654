/*
 * Builds event calendars from absolute Unix milliseconds and sets the clock that TimeManager
 * reads. A test adds multiples of kDay and kHour to kInstallDay for each entry's start and end,
 * then gathers the entries with Calendar. A ClockGuard held alongside picks the moment they are
 * looked at.
 */
#pragma once
// Calendars written in days and hours from a fixed install day, and the game's clock held still.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/EventRecords.h"
#include "liveops/EventCalendar.h"

namespace LiveOpsTest {

using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;
using Tillbrook::Game::CalendarMap;
using Tillbrook::Game::EventCalendarEntry;
using Tillbrook::Game::LiveOpsEventType;

inline constexpr int64_t kHour = TimeTools::kMsPerHour;
inline constexpr int64_t kDay = TimeTools::kMsPerDay;
// 2026-06-01 00:00 UTC.
inline const int64_t kInstallDay = TimeTools::GetUnixMilliseconds(DateTime::FromParts(2026, 6, 1));

inline EventCalendarEntry Entry(std::string id, LiveOpsEventType type, int64_t start, int64_t end, std::string skin = {}) {
  EventCalendarEntry e;
  e.ID = std::move(id);
  e.Type = type;
  e.StartTimestamp = start;
  e.EndTimestamp = end;
  e.Skin = std::move(skin);
  return e;
}

// Runs are keyed by ID, so each needs its own.
inline CalendarMap Calendar(std::initializer_list<EventCalendarEntry> runs) {
  CalendarMap map;
  for (const auto& r : runs) map.Set(r.ID, r);
  return map;
}

// The game's clock at a set Unix ms while the guard lives.
class HeldClock : public Tillbrook::Game::DeviceClock {
 public:
  int64_t nowMs = 0;
  int64_t UtcNowTicks() const override { return TimeTools::FromUnixMilliseconds(nowMs).Ticks; }
  int64_t LocalOffsetSeconds() const override { return 0; }
};

// The clock is set for the whole program, and the destructor sets nullptr, not the clock from
// before, so guards must not be nested.
struct ClockGuard {
  std::shared_ptr<HeldClock> clock = std::make_shared<HeldClock>();
  explicit ClockGuard(int64_t nowMs) {
    clock->nowMs = nowMs;
    Tillbrook::Game::TimeManager::SetDeviceClock(clock);
  }
  ~ClockGuard() { Tillbrook::Game::TimeManager::SetDeviceClock(nullptr); }
  void Set(int64_t nowMs) { clock->nowMs = nowMs; }
};

}  // namespace LiveOpsTest

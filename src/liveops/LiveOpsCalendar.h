#pragma once
// The schedule questions asked of the player's adapted calendar (liveops/EventCalendar.h), over an
// injected clock. Calendar entries hold calendar time; the player's shift turns them into real time
// (real = calendar + shift). Every test of "now" against the calendar uses now - shift, and every
// time handed out is real time, unless its comment says otherwise.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "liveops/EventCalendar.h"

namespace Tillbrook::Game {

class LiveOpsCalendar {
 public:
  using Clock = std::function<int64_t()>;                   // Unix ms
  static constexpr int64_t kDefaultDuration = 129'600'000;  // 36 hours
  static constexpr const char* NO_ENTRIES_IN_CALENDAR = "noEntriesInCalendar";

  explicit LiveOpsCalendar(Clock now) : now_(std::move(now)) {}

  void SetCalendar(CalendarMap adapted) { calendar_ = std::move(adapted); }
  const CalendarMap& Calendar() const { return calendar_; }
  // The player's shift, brought into [0, one day) and floored to 30 minutes.
  void SetShift(int64_t storedShiftMs);
  int64_t Shift() const { return shift_; }
  // Anything but None lets only that type's runs be found.
  void SetOnlyWorkingEventType(LiveOpsEventType type) { onlyWorking_ = type; }
  int64_t Now() const { return now_ ? now_() : 0; }

  // The id of the first run of `type` whose calendar window holds now - shift; empty when none.
  bool CheckSuitableEvent(LiveOpsEventType type, std::string& eventId) const;
  // For an entry whose times already hold the shift: whether now is inside it.
  bool CheckEntry(const EventCalendarEntry& entry) const { return entry.IsTimestampSuitable(Now()); }
  // A copy of the run under that id (calendar time), or none.
  std::optional<EventCalendarEntry> GetEventEntry(const std::string& eventId) const;
  // The run's real start and end; now for an empty or absent id.
  int64_t GetEventStartTimestamp(const std::string& eventId) const;
  int64_t GetEventEndTimestamp(const std::string& eventId) const;
  // The calendar start (without the shift; the caller adds it) of the first run of `type` that
  // starts at or after now - shift; 0 when there is none.
  int64_t GetEventNextStartTimestamp(LiveOpsEventType type) const;
  // Ids of the runs whose calendar start is at or after `calendarTime`, other types than `ignore`.
  std::vector<std::string> GetEntriesFromTime(int64_t calendarTime, const std::vector<LiveOpsEventType>& ignore) const;
  // End - start of the first run of the type; 36 hours when it has none.
  int64_t GetEventDuration(LiveOpsEventType type) const;
  // The skin of a run of the type drawn by `draw(count)` (0 <= result < count); "noEntriesInCalendar"
  // when the type has no run.
  std::string GetEventRandomSkin(LiveOpsEventType type, const std::function<int32_t(int32_t)>& draw) const;
  std::string GetEventSkin(const std::string& eventId) const;
  // The runs that overlap the real interval [now, now + horizon), in calendar order.
  std::vector<EventCalendarEntry> EntriesForNotifications(int64_t horizonMs) const;
  // Per group Short, Average, Long: whether the player is still inside that group's starting runs
  // (now before install day + the end of the group's last starting run + shift).
  std::map<std::string, bool> GetLiveOpsTutorialLayers(const AdaptiveLiveopsManager& builder) const;

 private:
  const EventCalendarEntry* FirstOfType(LiveOpsEventType type) const;

  Clock now_;
  CalendarMap calendar_;
  int64_t shift_ = 0;
  LiveOpsEventType onlyWorking_ = LiveOpsEventType::None;
};

}  // namespace Tillbrook::Game

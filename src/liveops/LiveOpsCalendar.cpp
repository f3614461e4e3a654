/*
 * Answers schedule queries by looking a run up by id in calendar_ or by walking it in iteration
 * order, where several queries take the first match. Entries stay in calendar time: a query about
 * the present moves now by shift_ before comparing, and one that hands out real time moves the
 * entry the other way. SetCalendar and SetShift therefore belong together, before the first query.
 */
#include "liveops/LiveOpsCalendar.h"

#include <algorithm>

#include "core/TimeTools.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::TimeTools;

void LiveOpsCalendar::SetShift(int64_t storedShiftMs) { shift_ = TimeTools::NormalizeShift(storedShiftMs); }

// The result points into calendar_, so it must not be kept across a SetCalendar.
const EventCalendarEntry* LiveOpsCalendar::FirstOfType(LiveOpsEventType type) const {
  for (const auto& [key, entry] : calendar_)
    if (entry.Type == type) return &entry;
  return nullptr;
}

bool LiveOpsCalendar::CheckSuitableEvent(LiveOpsEventType type, std::string& eventId) const {
  // Cleared first, so a caller that ignores the result does not go on with an old id.
  eventId.clear();
  if (onlyWorking_ != LiveOpsEventType::None && onlyWorking_ != type) return false;
  const int64_t t = TimeTools::ToCalendarTime(Now(), shift_);
  for (const auto& [key, entry] : calendar_) {
    if (entry.Type == type && entry.IsTimestampSuitable(t)) {
      eventId = entry.ID;
      return true;
    }
  }
  return false;
}

std::optional<EventCalendarEntry> LiveOpsCalendar::GetEventEntry(const std::string& eventId) const {
  const EventCalendarEntry* e = calendar_.Find(eventId);
  if (!e) return std::nullopt;
  return *e;
}

int64_t LiveOpsCalendar::GetEventStartTimestamp(const std::string& eventId) const {
  // With no run found, start and end both fall back to the present, so the id reads as a run with
  // no time left.
  const EventCalendarEntry* e = eventId.empty() ? nullptr : calendar_.Find(eventId);
  return e ? TimeTools::ToRealTime(e->StartTimestamp, shift_) : Now();
}

int64_t LiveOpsCalendar::GetEventEndTimestamp(const std::string& eventId) const {
  const EventCalendarEntry* e = eventId.empty() ? nullptr : calendar_.Find(eventId);
  return e ? TimeTools::ToRealTime(e->EndTimestamp, shift_) : Now();
}

int64_t LiveOpsCalendar::GetEventNextStartTimestamp(LiveOpsEventType type) const {
  // Both the test and the choice are in calendar time, so a run starting within the shift is found.
  const int64_t t = TimeTools::ToCalendarTime(Now(), shift_);
  for (const auto& [key, entry] : calendar_)
    if (entry.Type == type && entry.StartTimestamp >= t) return entry.StartTimestamp;
  return 0;
}

std::vector<std::string> LiveOpsCalendar::GetEntriesFromTime(int64_t calendarTime,
                                                             const std::vector<LiveOpsEventType>& ignore) const {
  std::vector<std::string> out;
  for (const auto& [key, entry] : calendar_) {
    // A run starting exactly at calendarTime is kept.
    if (entry.StartTimestamp < calendarTime) continue;
    if (std::find(ignore.begin(), ignore.end(), entry.Type) != ignore.end()) continue;
    out.push_back(entry.ID);
  }
  return out;
}

int64_t LiveOpsCalendar::GetEventDuration(LiveOpsEventType type) const {
  const EventCalendarEntry* e = FirstOfType(type);
  // Both ends are in calendar time, so the shift cancels out and needs no conversion.
  return e ? e->EndTimestamp - e->StartTimestamp : kDefaultDuration;
}

std::string LiveOpsCalendar::GetEventRandomSkin(LiveOpsEventType type, const std::function<int32_t(int32_t)>& draw) const {
  std::vector<const EventCalendarEntry*> runs;
  for (const auto& [key, entry] : calendar_)
    if (entry.Type == type) runs.push_back(&entry);
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (runs.empty()) return NO_ENTRIES_IN_CALENDAR;
  const int32_t count = static_cast<int32_t>(runs.size());
  int32_t i = draw ? draw(count) : 0;
  // Keeps a faulty draw inside the list: with 3 runs, a draw of 3 gives index 2 and -1 gives 0.
  i = std::clamp(i, 0, count - 1);
  return runs[static_cast<size_t>(i)]->Skin;
}

std::string LiveOpsCalendar::GetEventSkin(const std::string& eventId) const {
  const EventCalendarEntry* e = calendar_.Find(eventId);
  return e ? e->Skin : std::string();
}

std::vector<EventCalendarEntry> LiveOpsCalendar::EntriesForNotifications(int64_t horizonMs) const {
  // The horizon is real time; the entries are compared in calendar time.
  const int64_t now = Now();
  // A negative horizon counts as 0, which leaves the runs already under way.
  const int64_t farthest = now + std::max<int64_t>(0, horizonMs);
  std::vector<EventCalendarEntry> out;
  for (const auto& [key, entry] : calendar_)
    if (entry.EndTimestamp > TimeTools::ToCalendarTime(now, shift_) &&
        entry.StartTimestamp < TimeTools::ToCalendarTime(farthest, shift_))
      out.push_back(entry);
  return out;
}

std::map<std::string, bool> LiveOpsCalendar::GetLiveOpsTutorialLayers(const AdaptiveLiveopsManager& builder) const {
  std::map<std::string, bool> layers;
  const int64_t installDay = TimeTools::UtcDayStart(builder.InstallTime());
  // A group without a last starting run still gets its key, with false. The run's end is an offset
  // from the install day: an end of 48 h with a shift of 10 h keeps the layer true until 58 h
  // after that day's start.
  for (EventDurationType group : {EventDurationType::Short, EventDurationType::Average, EventDurationType::Long}) {
    const auto last = builder.GetLastEventFromGroup(group);
    layers[std::string(EventDurationTypeName(group))] =
        last && Now() < TimeTools::ToRealTime(installDay + last->EndTimestamp, shift_);
  }
  return layers;
}

}  // namespace Tillbrook::Game

/*
 * Lets a developer panel start, stop and replay one live-ops event through its manager, in
 * developer builds only. Starting ends the current run, writes a fresh calendar entry into the
 * manager's model and activates it. Stopping sets a flag that the next start clears. The
 * first-time flow is reset or skipped by changing the listed knowledges in the player's learning
 * record.
 */
#include "liveops/AdminModuleLiveopsEvent.h"

#ifdef TILLBROOK_DEV_TOOLS
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

AdminModuleLiveopsEvent::AdminModuleLiveopsEvent(LiveopsEventManager& manager, std::vector<Knowledge> ftue)
    : manager_(manager), ftue_(std::move(ftue)) {}

EventCalendarEntry AdminModuleLiveopsEvent::GetAdminCalendarEntry() const {
  EventCalendarEntry entry;
  entry.ID = manager_.AdminEventId();
  entry.IDIndex = 0;
  entry.Type = manager_.EventType();
  LiveOpsManager* liveOps = manager_.liveOps();
  entry.Skin = liveOps ? liveOps->GetEventRandomSkin(entry.Type) : std::string(LiveOpsCalendar::NO_ENTRIES_IN_CALENDAR);
  const int64_t offset = liveOps ? liveOps->Calendar().Shift() : 0;
  // With Now() at 1000, a shift of 200 and a duration of 500, the entry runs from 800 to 1300 in
  // calendar time. The end is derived from the shifted start, so the length stays the same.
  entry.StartTimestamp = manager_.Now() - offset;
  entry.EndTimestamp = entry.StartTimestamp + manager_.GetEventDuration();
  return entry;
}

void AdminModuleLiveopsEvent::AdminStartEvent() {
  manager_.SetStoppedByAdminButton(false);
  manager_.ForceStopEvent();
  if (manager_.Model().isActive) manager_.StopEvent();
  const EventCalendarEntry entry = GetAdminCalendarEntry();
  // The entry goes into the model before activation because ActivateEvent is passed only the ID,
  // not the skin or the times.
  manager_.Model().Entry = entry;
  manager_.ActivateEvent(entry.ID);
  manager_.SaveRecord();
  Platform::Log::Info("AdminPanel", "developer run " + entry.ID + " started");
}

void AdminModuleLiveopsEvent::AdminStopEvent() {
  manager_.SetStoppedByAdminButton(true);
  if (manager_.Model().isActive) {
    manager_.ForceStopEvent();
    manager_.StopEvent();
  }
  // Saved outside the condition, so the stop flag is stored even when no run was active.
  manager_.SaveRecord();
}

void AdminModuleLiveopsEvent::AdminResetFtue() {
  const auto profile = manager_.liveOps() ? manager_.liveOps()->ProfileNow() : nullptr;
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  // Without a live-ops manager, profile or learning record there is nothing to change.
  if (!learning) return;
  for (Knowledge k : ftue_) learning->Drop(k);
}

void AdminModuleLiveopsEvent::AdminSkipFtue() {
  const auto profile = manager_.liveOps() ? manager_.liveOps()->ProfileNow() : nullptr;
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning) return;
  for (Knowledge k : ftue_) learning->KnowledgeWasGot(k);
}

}  // namespace Tillbrook::Game
#endif

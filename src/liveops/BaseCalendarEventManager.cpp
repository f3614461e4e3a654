/*
 * Decides when a calendar event's progress and ending flows are due, whether its notice has been
 * seen, and whether its ending is skipped. The flow rules read the run's timer, while the notice
 * rules compare the text the event would show now with the one kept in its record.
 */
#include "liveops/BaseCalendarEventManager.h"

#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "liveops/LiveOpsManager.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::TimeTools;

// Needs a timer of exactly 0 where CanShowForceProgressFlow needs one above 0, so one timer value
// cannot satisfy both.
bool BaseCalendarEventManager::NeedToShowEndingFlow() const {
  return AreResourcesAvailable() && GetCurrentMetaGameEventTimer() == 0 && IsPlayerPlayedEnough();
}

bool BaseCalendarEventManager::CanShowForceProgressFlow() const {
  return IsCurrentMetaGameEventActive() && AreResourcesAvailable() && GetCurrentMetaGameEventTimer() > 0;
}

void BaseCalendarEventManager::SetLastSeenTimestamp() {
  if (BaseEventDataItem* record = EventRecord()) {
    record->lastSeenDialogTimestamp = Now();
    SaveRecord();
  }
}

bool BaseCalendarEventManager::NoticeSeen() const {
  const std::string* seen = SeenNoticeField();
  const std::string state = NoticeState();
  // An empty state never counts as seen, even when the stored text is empty too.
  return seen && !state.empty() && *seen == state;
}

void BaseCalendarEventManager::MarkNoticeSeen() {
  std::string* seen = SeenNoticeField();
  if (!seen) return;
  std::string state = NoticeState();
  // An unchanged notice causes no save.
  if (*seen == state) return;
  *seen = std::move(state);
  SaveSeenNotice();
}

void BaseCalendarEventManager::StopEvent() {
  // Must come before the base stop, so that a skipped ending is already forced when the run is
  // closed.
  TrySkipEventEnding();
  LiveopsEventManager::StopEvent();
}

void BaseCalendarEventManager::TrySkipEventEnding() {
  if (IsAbsentForTooLong() || !IsPlayerPlayedEnough()) ForceStopEvent();
}

bool BaseCalendarEventManager::IsAbsentForTooLong() const {
  const auto profile = Profile();
  if (!profile) return false;
  // With the default of 7 days, a last played day of 100 counts as too long on day 107 but not on
  // day 106. Without a profile the player is not treated as absent.
  return TimeTools::PlayDayIndex(Now()) - profile->LastPlayedDayInterval >= AbsentDaysToSkipEnding();
}

std::shared_ptr<UserProfileData> BaseCalendarEventManager::Profile() const {
  return liveOps() ? liveOps()->ProfileNow() : nullptr;
}

}  // namespace Tillbrook::Game

#pragma once
// The base of the events that follow the calendar with three popup flows: a starting flow when a
// run begins, a progress flow while it runs and an ending flow once it is over. It adds the rules
// that decide whether each flow is due, the time the player last saw the event's dialog, and the
// rule that skips the ending of a player who was away for too long (play days, 09:00 UTC) or did not
// play the event enough.
#include <cstdint>
#include <string>

#include "liveops/LiveopsEventManager.h"

namespace Tillbrook::Game {

class UserProfileData;

class BaseCalendarEventManager : public LiveopsEventManager {
 public:
  static constexpr int64_t DAY_CHANGE_TIME = 32'400'000;

  virtual bool NeedToShowStartingFlow() const { return false; }
  virtual bool NeedToShowProgressFlow() const { return CanShowForceProgressFlow() && !NeedToShowStartingFlow(); }
  // The bundles are present, the run's time is up and the player played enough. The timer read is
  // pure: a run whose time is up is stopped by the module's per-second step, not here.
  virtual bool NeedToShowEndingFlow() const;
  virtual bool IsPlayerPlayedEnough() const { return true; }
  // Running, bundles present and time left.
  virtual bool CanShowForceProgressFlow() const;
  virtual int32_t AbsentDaysToSkipEnding() const { return 7; }

  // The record's lastSeenDialogTimestamp becomes now, saved.
  void SetLastSeenTimestamp();

  // The notice a start brings forward by itself (the event's main dialog) comes again only when what
  // it would show has changed since the player saw it. What it shows now, as one text; empty:
  // nothing to tell (no running record).
  virtual std::string NoticeState() const { return {}; }
  // The notice last seen is the one it would show now.
  bool NoticeSeen() const;
  // The player has seen the notice as it stands now (its dialog is on screen, or closes over it):
  // kept in the record, over a restart too.
  void MarkNoticeSeen();
  // The ending is skipped first when the player was away too long or did not play enough.
  void StopEvent() override;
  void TrySkipEventEnding();
  // The current play day - the profile's LastPlayedDayInterval >= AbsentDaysToSkipEnding.
  bool IsAbsentForTooLong() const;

 protected:
  // The player's profile (none in tools without one).
  virtual std::shared_ptr<UserProfileData> Profile() const;
  // Where the event's record keeps the notice last seen; none: the event keeps no notice.
  virtual std::string* SeenNoticeField() const { return nullptr; }
  // Stores the record after the seen notice changed.
  virtual void SaveSeenNotice() { SaveRecord(); }
};

}  // namespace Tillbrook::Game

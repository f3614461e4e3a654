#pragma once
// The developer panel's hand on one live-ops event (developer builds only): a run of its own from
// now for the type's normal length, whatever the start requirements say; a stop that holds, across
// restarts, until the panel starts the event again; and its first-time flow shown again or skipped.
#ifdef TILLBROOK_DEV_TOOLS
#include <vector>

#include "data/EventRecords.h"
#include "data/Knowledge.h"

namespace Tillbrook::Game {

class LiveopsEventManager;

class AdminModuleLiveopsEvent {
 public:
  // `ftue`: the knowledges of the event's first-time flow (none: it has no such flow).
  AdminModuleLiveopsEvent(LiveopsEventManager& manager, std::vector<Knowledge> ftue);

  // The developer run's calendar entry: from now for the type's duration, in calendar time (the
  // player's install-time offset taken off, as every calendar entry is; the start adds it back).
  EventCalendarEntry GetAdminCalendarEntry() const;
  // Ends a run in progress (its ending flow plays) and starts the developer run at once; a stop
  // from the panel is lifted. The record is saved.
  void AdminStartEvent();
  // Ends a run in progress at once and keeps the event off until the next start from the panel;
  // saved at once.
  void AdminStopEvent();
  bool HasFtue() const { return !ftue_.empty(); }
  // Every knowledge of the first-time flow dropped (the tips show again), or recorded (never shown).
  void AdminResetFtue();
  void AdminSkipFtue();

 private:
  LiveopsEventManager& manager_;
  std::vector<Knowledge> ftue_;
};

}  // namespace Tillbrook::Game
#endif

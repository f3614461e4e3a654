/*
 * Lets a developer page change the fireworks held, stop the run or reset the introduction, through
 * a manager that a callback looks up afresh on each call. Both count changes end in
 * CopyIntoWinsInRow, which writes the held count into the profile's streak and has the manager
 * take it as already counted.
 */
#include "events/fireworks/FireworksAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/fireworks/FireworksEvent.h"

namespace Tillbrook::Game {

std::string FireworksTestModule::UpdateStatus() const {
  FireworksManager* fireworks = manager_ ? manager_() : nullptr;
  FireworksUserData* record = fireworks ? fireworks->Record() : nullptr;
  // A non-null record implies a non-null manager, so the event check after it needs no test of its
  // own.
  if (!record || !fireworks->IsCurrentMetaGameEventActive()) return "The fireworks are not running";
  return "Fireworks amount: " + std::to_string(record->currentWinStreak);
}

void FireworksTestModule::CopyIntoWinsInRow(FireworksManager& fireworks) {
  const auto profile = fireworks.ProfileRecord();
  FireworksUserData* record = fireworks.Record();
  if (!profile || !record) return;
  profile->SetWinInRowAmount(record->currentWinStreak);
  // The tool's write is no round: it is not counted again at the next check.
  fireworks.FollowWinsInRow();
}

bool FireworksTestModule::AddFireworks() {
  FireworksManager* fireworks = manager_ ? manager_() : nullptr;
  if (!fireworks || !fireworks->Record()) return false;
  fireworks->AddFireworks();
  CopyIntoWinsInRow(*fireworks);
  return true;
}

bool FireworksTestModule::ResetFireworks() {
  FireworksManager* fireworks = manager_ ? manager_() : nullptr;
  if (!fireworks || !fireworks->Record()) return false;
  fireworks->ResetFireworks();
  CopyIntoWinsInRow(*fireworks);
  return true;
}

// Goes through the manager's StopEvent, which also runs the calendar base's stop; the manager's
// own ForceStopEvent only resets the model.
bool FireworksTestModule::ForceStopEvent() {
  FireworksManager* fireworks = manager_ ? manager_() : nullptr;
  if (!fireworks || !fireworks->IsCurrentMetaGameEventActive()) return false;
  fireworks->StopEvent();
  return true;
}

bool FireworksTestModule::ResetFtue() {
  FireworksManager* fireworks = manager_ ? manager_() : nullptr;
  if (!fireworks) return false;
  fireworks->ResetFtue();
  return true;
}

}  // namespace Tillbrook::Game
#endif

/*
 * Carries out the developer page's actions on the battle pass, in builds with TILLBROOK_DEV_TOOLS
 * only. The manager is asked for through manager_ on every call instead of being stored, and an
 * action answers false when there is no manager or record. Most changes go through the mission and
 * reward controllers or the manager itself; the few that write the record directly call Notify
 * afterwards. The actions on a single slot share the public field slot, which the page sets
 * beforehand.
 */
#include "events/battlepass/AdventureBoxAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TimeManager.h"
#include "data/AdventureBoxData.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "events/battlepass/AdventureBoxMissions.h"
#include "events/battlepass/AdventureBoxRewards.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

const std::vector<std::string>& AdventureBoxTestModule::Slots() {
  static const std::vector<std::string> slots{"0", "1", "2"};
  return slots;
}

std::string AdventureBoxTestModule::UpdateMissionsStatusText() const {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  AdventureBoxUserData* record = pass ? pass->Record() : nullptr;
  // Stricter than the actions, which ask only for a record: they may still change a pass that this
  // text calls not running.
  if (!record || !pass->IsCurrentMetaGameEventActive()) return "The battle pass is not running";
  const MissionsData& m = record->missionsData;
  std::string text = "Current points: " + std::to_string(m.points) + "\n";
  text += std::string("Golden ticket: ") + (pass->HasPremium() ? "owned" : "not owned") + "\n";
  for (size_t i = 0; i < m.missionDatas.size(); ++i) {
    const MissionData& d = m.missionDatas[i];
    // slotDatas may be shorter than missionDatas; a slot without an entry there shows 0 completed.
    const int32_t done = i < m.slotDatas.size() ? m.slotDatas[i].missionsCompletedCount : 0;
    text += "Slot: " + std::to_string(i) + ", completed: " + std::to_string(done) + "  ";
    text += d.IsEmpty() ? std::string("Empty\n")
                        : d.id + " " + std::to_string(d.currentProgress) + " / " + std::to_string(d.targetProgress) +
                              (d.filter.empty() ? std::string() : " (" + d.filter + ")") + "\n";
  }
  return text;
}

bool AdventureBoxTestModule::HasPremium() const {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  return pass && pass->Record() && pass->HasPremium();
}

bool AdventureBoxTestModule::HasMission(int32_t s) const {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  AdventureBoxUserData* record = pass ? pass->Record() : nullptr;
  // The record's own list is the limit: a slot past it has no mission.
  return record && s >= 0 && static_cast<size_t>(s) < record->missionsData.missionDatas.size() &&
         !record->missionsData.missionDatas[s].IsEmpty();
}

bool AdventureBoxTestModule::AddPoints() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return false;
  pass->Missions().AddPoints(Platform::Random::Range(50, 120));
  return true;
}

bool AdventureBoxTestModule::AddProgress() {
  if (!HasMission(slot)) return false;
  // HasMission has just found the manager, the record and the mission, so none of them is tested
  // again.
  AdventureBoxManager* pass = manager_();
  const MissionData& d = pass->Record()->missionsData.missionDatas[slot];
  // A target of 0 counts as complete, which also avoids dividing by zero. At 20 of 40 the share
  // goes from 0.5 to 0.75; at 36 of 40, 0.9 + 0.25 is cut to 1.0.
  const float progress = d.targetProgress > 0 ? static_cast<float>(d.currentProgress) / d.targetProgress : 1.0f;
  pass->Missions().SetProgressOfMissionInSlot(slot, std::min(1.0f, progress + 0.25f));
  return true;
}

bool AdventureBoxTestModule::CompleteMission() {
  if (!HasMission(slot)) return false;
  manager_()->Missions().SetProgressOfMissionInSlot(slot, 1.0f);
  return true;
}

// Missions already at their target are skipped; AlmostDone would otherwise pull them back to 0.99.
// With 40 of 40 and 10 of 40, only the second is set. The result is false when no slot had an
// unfinished mission.
bool AdventureBoxTestModule::SetAllBelowTarget(float fraction) {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return false;
  bool changed = false;
  for (size_t s = 0; s < Slots().size(); ++s) {
    if (!HasMission(static_cast<int32_t>(s))) continue;
    const MissionData& d = pass->Record()->missionsData.missionDatas[s];
    if (d.currentProgress >= d.targetProgress) continue;
    pass->Missions().SetProgressOfMissionInSlot(static_cast<int32_t>(s), fraction);
    changed = true;
  }
  return changed;
}

bool AdventureBoxTestModule::AlmostDone() { return SetAllBelowTarget(0.99f); }
bool AdventureBoxTestModule::CompleteAll() { return SetAllBelowTarget(1.0f); }

bool AdventureBoxTestModule::StartNextMission() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  // HasMission is not asked here, because an empty slot can be given a mission too; only the slot
  // number is checked.
  if (!pass || !pass->Record() || slot < 0 || slot >= MissionsController::MAX_MISSIONS_COUNT) return false;
  pass->Missions().StartNextMissionInSlot(slot);
  return true;
}

bool AdventureBoxTestModule::ResetMissions() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return false;
  pass->Missions().ResetMissions(false);
  return true;
}

bool AdventureBoxTestModule::ResetMissionsHard() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return false;
  pass->ResetDebug();
  return true;
}

bool AdventureBoxTestModule::OnToggleGoldenTicket(bool value) {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return false;
  pass->SetGoldenTicket(value);
  return true;
}

bool AdventureBoxTestModule::ResetFtue() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return false;
  pass->ResetFTUE();
  // The hard reset runs last, and its result is the answer.
  return ResetMissionsHard();
}

bool AdventureBoxTestModule::ClearTicketBaitTimeout() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  AdventureBoxUserData* record = pass ? pass->Record() : nullptr;
  if (!record) return false;
  // Dates the last offer a full wait back, so the wait is over now: at 400,000,000 ms the stamp
  // becomes 54,400,000. The lower limit keeps it from going negative when the clock reads less
  // than four days.
  record->lastShownTicketBaitTimestamp = std::max<int64_t>(0, TimeManager::Now() - kTicketBaitWaitMs);
  record->Notify();
  return true;
}

int32_t AdventureBoxTestModule::GetLastStage() const {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  if (!pass || !pass->Record()) return -1;
  const AdventureBoxRewardsController& rewards = pass->RewardsController();
  // Goes from the current stage to its tier and on to that tier's last stage, then one back: a
  // tier ending at stage 10 gives 9.
  return rewards.GetLastStageByTier(rewards.GetCurrentTierByStage(rewards.GetCurrentStage())) - 1;
}

bool AdventureBoxTestModule::GoToLastStage() {
  AdventureBoxManager* pass = manager_ ? manager_() : nullptr;
  AdventureBoxUserData* record = pass ? pass->Record() : nullptr;
  if (!record) return false;
  const int32_t before = record->missionsData.points;
  // The new points arrive through the callback, which stores and announces them. It holds a plain
  // pointer, so the record must outlive it.
  pass->RewardsController().SetCurrentStage(GetLastStage(), [record](int32_t points) {
    record->missionsData.points = points;
    record->Notify();
  });
  // Sees only points stored before SetCurrentStage returned, and is false when they came out the
  // same as before.
  return record->missionsData.points != before;
}

}  // namespace Tillbrook::Game
#endif

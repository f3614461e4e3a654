/*
 * Lets a developer read and overwrite the gem hunt's saved state; it is compiled only with
 * TILLBROOK_DEV_TOOLS. The text inputs are a working copy: Refresh fills them from the record, and
 * the Apply methods parse them back into it. The manager is fetched anew in each call that needs
 * it, and nothing is changed when it is missing. Edits to the record end with Notify, after all
 * fields are set.
 */
#include "events/gemhunt/GemHuntAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/gemhunt/GemHuntManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kGemHuntAdminModuleArea = "GemHuntAdminContainer";

}  // namespace

void GemHuntManager::SetGemHuntGameplayCohort(int32_t cohort) {
  // The range is checked before the cast, so 0, negative numbers and values past TimerBased become
  // Regular and no undeclared value is stored.
  gameplayType_ = cohort <= 0 || cohort > static_cast<int32_t>(GemHuntGameplayType::TimerBased)
                      ? GemHuntGameplayType::Regular
                      : static_cast<GemHuntGameplayType>(cohort);
}

void GemHuntManager::ResetStages() {
  GemHuntUserData* record = Record();
  if (!record) return;
  record->pendingStageCompleted = 0;
  // Emptied before ResizeStages runs, so that no old mark is there for it to keep.
  record->stagesCompleted.clear();
  ResizeStages();
  record->Notify();
}

// The order must follow the enum's values, which start at 1 here: Status reads the name of type 2
// at index 1.
const std::vector<std::string>& GemHuntAdminContainer::GameplayTypes() {
  static const std::vector<std::string> types{"Regular", "TurnBased", "TimerBased"};
  return types;
}

void GemHuntAdminContainer::Refresh() {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  GemHuntUserData* record = gems ? gems->Record() : nullptr;
  if (!record) return;
  // Turns the one-based type into a zero-based index; type 0 also lands on index 0.
  selectedType = std::max(0, static_cast<int32_t>(gems->CurrentGameplayType()) - 1);
  currentGemsInput = std::to_string(record->currentCollectedPoints);
  pendingGemsInput = std::to_string(record->pendingCollectedPoints);
  lastShownPointsInput = std::to_string(record->lastShownLBPoints);
  lastShownPlaceInput = std::to_string(record->lastShownLBPlace);
}

std::string GemHuntAdminContainer::Status() const {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  GemHuntUserData* record = gems ? gems->Record() : nullptr;
  if (!record || !gems->IsCurrentMetaGameEventActive()) return "The gem hunt is not running";
  const int32_t type = static_cast<int32_t>(gems->CurrentGameplayType());
  std::string marks;
  // One digit for each stage in order, so "110" means that the first two of three are paid.
  for (bool done : record->stagesCompleted) marks += done ? '1' : '0';
  return "Variant " + (type >= 1 && type <= 3 ? GameplayTypes()[type - 1] : std::string("None")) + "; gems " +
         std::to_string(record->currentCollectedPoints) + " + " + std::to_string(record->pendingCollectedPoints) +
         " pending; stages paid " + marks + "; participation " +
         (record->participationRewardApplied   ? "applied"
          : record->pendingParticipationReward ? "pending"
                                               : "not earned");
}

bool GemHuntAdminContainer::SelectGameplayType(int32_t cohort) {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  if (!gems) return false;
  gems->SetGemHuntGameplayCohort(cohort);
  return true;
}

bool GemHuntAdminContainer::ApplyGems() {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  GemHuntUserData* record = gems ? gems->Record() : nullptr;
  int32_t a = 0, b = 0;
  // Both numbers are parsed before anything is written, so a bad second input leaves the record
  // whole.
  if (!record || !ReadWholeNumber(currentGemsInput, kGemHuntAdminModuleArea, "ApplyGems", a) ||
      !ReadWholeNumber(pendingGemsInput, kGemHuntAdminModuleArea, "ApplyGems", b))
    return false;
  a = std::max(0, a);
  b = std::max(0, b);
  // Without a config the threshold is 0, which any count reaches.
  const int32_t threshold = gems->GemConfig() ? gems->GemConfig()->PointsNeedToStart : 0;
  record->currentCollectedPoints = a;
  if (record->tournamentPlayerData) record->tournamentPlayerData->points = a;
  record->pendingCollectedPoints = b;
  record->pendingStageCompleted = 0;
  // With a threshold of 10, 12 collected gems mark the reward as applied. 4 collected and 7
  // pending make 11, so it is only marked as pending.
  record->participationRewardApplied = a >= threshold;
  if (a + b >= threshold && !record->participationRewardApplied) record->pendingParticipationReward = true;
  gems->SetPointsToLeaderboardManager(a + b);
  record->Notify();
  return true;
}

bool GemHuntAdminContainer::ApplyLastShownValue() {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  GemHuntUserData* record = gems ? gems->Record() : nullptr;
  int32_t points = 0, place = 0;
  if (!record || !ReadWholeNumber(lastShownPointsInput, kGemHuntAdminModuleArea, "ApplyLastShownValue", points) ||
      !ReadWholeNumber(lastShownPlaceInput, kGemHuntAdminModuleArea, "ApplyLastShownValue", place))
    return false;
  // Negative input is stored as 0.
  record->lastShownLBPoints = std::max(0, points);
  record->lastShownLBPlace = std::max(0, place);
  record->Notify();
  return true;
}

bool GemHuntAdminContainer::ResetStages() {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  // The record is tested here because the manager's ResetStages returns silently without one, and
  // this method would then report success.
  if (!gems || !gems->Record()) return false;
  gems->ResetStages();
  return true;
}

bool GemHuntAdminContainer::ResetFtue() {
  GemHuntManager* gems = manager_ ? manager_() : nullptr;
  // Works from the profile alone, so no gem hunt record is needed; the profile getter may itself
  // be unset and is tested before the call.
  const auto profile = gems && gems->services().profile ? gems->services().profile() : nullptr;
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning) return false;
  learning->Drop(Knowledge::GEM_HUNT_TIMER_INTRODUCE);
  learning->Drop(Knowledge::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER);
  return true;
}

}  // namespace Tillbrook::Game
#endif

/*
 * Backs a developer page over the running tournament, compiled only when TILLBROOK_DEV_TOOLS is
 * defined. Each method asks the stored getter for the manager anew and keeps no pointer between
 * calls. Refresh copies the manager's state into the text fields; the Apply methods parse a field
 * and pass the number on, or return false and change nothing.
 */
#include "events/slots/SlotsAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "events/slots/SlotsManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kSlotsAdminModuleArea = "AdminPanelSlots";
}  // namespace

void AdminPanelSlots::Refresh() {
  SlotsManager* slots = manager_ ? manager_() : nullptr;
  if (!slots) return;
  // The manager counts outcomes from 0 and the field from 1, so index -1 (drawn) shows as "0" and
  // index 2 as "3"; ApplyReward takes the one off again.
  rewardInput = std::to_string(slots->PresetRewardIndex() + 1);
  currencyInput = std::to_string(slots->CurrentCurrency());
}

std::string AdminPanelSlots::Status() const {
  SlotsManager* slots = manager_ ? manager_() : nullptr;
  const SlotsUserData* record = slots ? slots->Record() : nullptr;
  if (!slots || !record || !slots->IsCurrentMetaGameEventActive()) return "The slot tournament is not running";
  const int32_t preset = slots->PresetRewardIndex();
  return "Currency " + std::to_string(record->currentCollectedCurrency) + ", points " +
         std::to_string(record->currentCollectedPoints) + ", spins " + std::to_string(record->spinAmount) +
         "; next outcome: " + (preset >= 0 ? "entry " + std::to_string(preset + 1) : std::string("drawn"));
}

bool AdminPanelSlots::ApplyReward() {
  SlotsManager* slots = manager_ ? manager_() : nullptr;
  int32_t n = 0;
  if (!slots || !ReadWholeNumber(rewardInput, kSlotsAdminModuleArea, "ApplyReward", n)) return false;
  const auto config = slots->SlotsConfiguration();
  const int32_t entries = config ? static_cast<int32_t>(config->slotsRewardItems.size()) : 0;
  // Without a configuration `entries` is 0, so only 0 (drawn) gets through.
  if (n < 0 || n > entries) {
    Platform::Log::Warning(kSlotsAdminModuleArea, "ApplyReward: the spin table has " + std::to_string(entries) + " outcomes");
    return false;
  }
  slots->SetPresetRewardIndex(n - 1);
  return true;
}

bool AdminPanelSlots::ApplyCurrency() {
  SlotsManager* slots = manager_ ? manager_() : nullptr;
  int32_t n = 0;
  if (!slots || !slots->Record() || !ReadWholeNumber(currencyInput, kSlotsAdminModuleArea, "ApplyCurrency", n)) return false;
  // ChangeCurrency is handed a difference: with 30 held, "50" passes 20, while "-5" counts as 0
  // and passes -30.
  slots->ChangeCurrency(std::max(0, n) - slots->CurrentCurrency());
  return true;
}

bool AdminPanelSlots::ApplyPoints() {
  SlotsManager* slots = manager_ ? manager_() : nullptr;
  int32_t n = 0;
  if (!slots || !slots->Record() || !ReadWholeNumber(pointsInput, kSlotsAdminModuleArea, "ApplyPoints", n) || n < 1) return false;
  slots->AddPoints(n);
  slots->RefreshOnlyPlayer();
  return true;
}

}  // namespace Tillbrook::Game
#endif

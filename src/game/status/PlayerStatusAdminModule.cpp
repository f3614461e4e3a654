/*
 * Backs a developer page that reads the player's status XP into two text fields and writes it back
 * from them. The manager is fetched anew through the callback for each action, and without a
 * manager or a record nothing is changed. Actions that set both amounts meet in SetXp, which
 * refreshes the fields afterwards.
 */
#include "game/status/PlayerStatusAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "game/status/PlayerStatusManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

void PlayerStatusAdminContainer::Refresh() {
  PlayerStatusManager* status = manager_ ? manager_() : nullptr;
  if (!status || !status->Record()) return;
  PlayerXpInput = std::to_string(status->CurrentXp());
  PendingXpInput = std::to_string(status->PendingXp());
}

std::string PlayerStatusAdminContainer::Status() const {
  PlayerStatusManager* status = manager_ ? manager_() : nullptr;
  if (!status || !status->Record()) return "The player has no status record";
  return "XP " + std::to_string(status->CurrentXp()) + ", pending " + std::to_string(status->PendingXp()) + ", level " +
         std::to_string(status->CurrentLevel());
}

bool PlayerStatusAdminContainer::SetXp(int32_t xp, int32_t pending) {
  PlayerStatusManager* status = manager_ ? manager_() : nullptr;
  const auto record = status ? status->Record() : nullptr;
  if (!record) return false;
  record->Xp = std::max(0, xp);
  // Both pools are emptied first because SavePendingXp adds to them: with 500 pending and 3000
  // asked for, the result would otherwise be 3500.
  record->PendingXp = 0;
  record->PendingBadgeXp = 0;
  status->SavePendingXp(std::max(0, pending));
  // SavePendingXp returns without notifying when the amount is 0, so the new XP needs a
  // notification of its own.
  record->Notify();
  Refresh();
  return true;
}

bool PlayerStatusAdminContainer::SetPlayerXp() {
  int32_t xp = 0, pending = 0;
  if (!ParseWholeNumber(PlayerXpInput, xp) || !ParseWholeNumber(PendingXpInput, pending)) {
    Platform::Log::Error("PlayerStatusAdminContainer", "SetPlayerXp: a field holds no whole number; nothing changed");
    return false;
  }
  return SetXp(xp, pending);
}

bool PlayerStatusAdminContainer::DropAllXp() {
  PlayerStatusManager* status = manager_ ? manager_() : nullptr;
  const auto record = status ? status->Record() : nullptr;
  if (!record) return false;
  record->Xp = 0;
  record->Notify();
  PlayerXpInput = "0";
  PendingXpInput = "0";
  return true;
}

bool PlayerStatusAdminContainer::SetLastStageReadyToChange() { return SetXp(kReadyXp, kReadyPendingXp); }

}  // namespace Tillbrook::Game
#endif

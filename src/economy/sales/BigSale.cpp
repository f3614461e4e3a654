#include "economy/sales/BigSale.h"

#include "data/ProfileSubRecords.h"

namespace Tillbrook::Game {

void BigSaleManager::OnDialogDisappeared() {
  const auto record = record_ ? record_() : nullptr;
  if (!record) return;
  record->IntroducedForNewUser = true;
  record->LastDialogShownDate = nowMs_ ? nowMs_() : 0;
  record->Notify();
}

}  // namespace Tillbrook::Game

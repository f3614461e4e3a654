/*
 * Lets a developer build inspect and overwrite the squirrel market's saved progress through text
 * fields. OnEnable copies the record into the fields, and the apply methods parse the edited text
 * back into the record and then call its Notify. Each method asks manager_ for the market anew and
 * gives up when there is none.
 */
#include "events/squirrel/SquirrelMarketAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "events/squirrel/SquirrelMarketManager.h"

namespace Tillbrook::Game {

// Without a record the fields keep their earlier text.
void SquirrelMarketEventTestModule::OnEnable() {
  SquirrelMarketManager* market = manager_ ? manager_() : nullptr;
  const SquirrelMarketData* r = market ? market->Record() : nullptr;
  if (!r) return;
  _boxNumber = std::to_string(r->CurrentBox);
  _currentProgress = std::to_string(r->CurrentBoxProgress);
  _pendingProgress = std::to_string(r->PendingBoxProgress);
  _lbPoints = std::to_string(r->currentCollectedPoints);
  _emulateText = market->AdminIsEmulateTimeIsOver ? "On" : "Off";
}

std::string SquirrelMarketEventTestModule::Status() const {
  SquirrelMarketManager* market = manager_ ? manager_() : nullptr;
  const SquirrelMarketData* r = market ? market->Record() : nullptr;
  // The record is tested first: a non-null one implies a market, so the calls on it below are
  // reached only with both.
  if (!r || !market->IsCurrentMetaGameEventActive()) return "The squirrel market is not running";
  const RewardPack* box = market->Config().GetCurrentBox(r->CurrentBox);
  return std::string(market->IsTurnBased() ? "Turn game" : "Streak game") + "; box " + std::to_string(r->CurrentBox) + " of " +
         std::to_string(market->Config().BoxesCount()) + ": " + std::to_string(r->CurrentBoxProgress) + " + " +
         std::to_string(r->PendingBoxProgress) + " pending of " + std::to_string(box ? box->Coast : 0) + "; score " +
         std::to_string(r->currentCollectedPoints) + "; test timer " + _emulateText;
}

bool SquirrelMarketEventTestModule::OnApplyBoxNumber() {
  SquirrelMarketManager* market = manager_ ? manager_() : nullptr;
  SquirrelMarketData* r = market ? market->Record() : nullptr;
  int32_t box = 0;
  if (!r || !ParseWholeNumber(_boxNumber, box)) return false;
  // Boxes count from 1: a lower number would show no box at all.
  r->CurrentBox = std::max(1, box);
  // Progress belongs to the box being left, so it restarts at 0; the pending points stay.
  r->CurrentBoxProgress = 0;
  r->Notify();
  return true;
}

bool SquirrelMarketEventTestModule::OnApplyBoxProgress() {
  SquirrelMarketManager* market = manager_ ? manager_() : nullptr;
  SquirrelMarketData* r = market ? market->Record() : nullptr;
  if (!r) return false;
  int32_t value = 0;
  // The two fields are parsed independently: text that fails to parse leaves its value alone, and
  // the method still returns true.
  if (ParseWholeNumber(_currentProgress, value)) r->CurrentBoxProgress = std::max(0, value);
  if (ParseWholeNumber(_pendingProgress, value)) {
    r->PendingBoxProgress = std::max(0, value);
    // Kept equal to the clamped pending value, so a parsed -5 sets both to 0.
    r->lastGamePoints = r->PendingBoxProgress;
  }
  r->Notify();
  return true;
}

bool SquirrelMarketEventTestModule::OnApplyLBPoints() {
  SquirrelMarketManager* market = manager_ ? manager_() : nullptr;
  SquirrelMarketData* r = market ? market->Record() : nullptr;
  if (!r) return false;
  int32_t value = 0;
  if (ParseWholeNumber(_lbPoints, value)) r->currentCollectedPoints = std::max(0, value);
  r->Notify();
  return true;
}

bool SquirrelMarketEventTestModule::OnEmulateTimeIsOver() {
  SquirrelMarketManager* market = manager_ ? manager_() : nullptr;
  if (!market) return false;
  // This flag lives on the market, so the switch works without a record and notifies nobody.
  market->AdminIsEmulateTimeIsOver = !market->AdminIsEmulateTimeIsOver;
  _emulateText = market->AdminIsEmulateTimeIsOver ? "On" : "Off";
  return true;
}

}  // namespace Tillbrook::Game
#endif

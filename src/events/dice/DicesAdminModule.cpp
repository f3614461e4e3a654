/*
 * Backs the developer page's fields: texts are read into numbers and written to the test total or
 * the tournament record. The test total is static, so the page sets it and DiceThrow collects it
 * without either knowing the other. The manager is asked for anew on each use, as it or its record
 * may be absent.
 */
#include "events/dice/DicesAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "events/dice/DicesManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kDicesAdminModuleArea = "AdminPanelDices";

}  // namespace

// Cleared before the range check, so even a total outside 2 to 12 is used up; it then counts as
// none.
int32_t AdminPanelDices::TakeTestRollResult() {
  const int32_t total = TestRollResult;
  TestRollResult = 0;
  return total >= 2 && total <= 12 ? total : 0;
}

void AdminPanelDices::Refresh() {
  rollResultValue = std::to_string(TestRollResult);
  DicesManager* dice = manager_ ? manager_() : nullptr;
  BaseTournamentDataItem* record = dice ? dice->TournamentRecord() : nullptr;
  if (record) currencyInput = std::to_string(record->currentCollectedCurrency);
}

std::string AdminPanelDices::Status() const {
  DicesManager* dice = manager_ ? manager_() : nullptr;
  BaseTournamentDataItem* record = dice ? dice->TournamentRecord() : nullptr;
  if (!dice || !record || !dice->IsCurrentMetaGameEventActive()) return "The dice board is not running";
  return "Tickets " + std::to_string(record->currentCollectedCurrency) + ", points " +
         std::to_string(record->currentCollectedPoints) +
         "; next throw: " + (TestRollResult >= 2 ? std::to_string(TestRollResult) : std::string("drawn"));
}

bool AdminPanelDices::Apply() {
  int32_t n = 0;
  if (!ReadWholeNumber(rollResultValue, kDicesAdminModuleArea, "Apply", n)) return false;
  // 15 becomes 12, and 0 becomes 2 rather than going back to a drawn throw.
  TestRollResult = std::clamp(n, 2, 12);
  rollResultValue = std::to_string(TestRollResult);
  return true;
}

bool AdminPanelDices::ApplyCurrency() {
  DicesManager* dice = manager_ ? manager_() : nullptr;
  BaseTournamentDataItem* record = dice ? dice->TournamentRecord() : nullptr;
  int32_t n = 0;
  if (!record || !ReadWholeNumber(currencyInput, kDicesAdminModuleArea, "ApplyCurrency", n)) return false;
  // Sets the balance directly and leaves totalCollectedCurrency alone, unlike ChangeDicesTickets;
  // a negative number becomes 0.
  record->currentCollectedCurrency = std::max(0, n);
  record->Notify();
  return true;
}

bool AdminPanelDices::ApplyPoints() {
  DicesManager* dice = manager_ ? manager_() : nullptr;
  int32_t n = 0;
  if (!dice || !dice->TournamentRecord() || !ReadWholeNumber(pointsInput, kDicesAdminModuleArea, "ApplyPoints", n)) return false;
  // Adds to the points held: 50 entered over 200 asks for 50 more, not for a total of 50.
  dice->AddPoints(n);
  dice->TournamentRecord()->Notify();
  return true;
}

}  // namespace Tillbrook::Game
#endif

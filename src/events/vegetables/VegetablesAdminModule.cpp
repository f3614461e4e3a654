/*
 * Backs the developer page: it turns the garden's state into text and changes the event's record
 * from the page's number fields. Each method asks the _manager callback for the manager and then
 * takes its record, so the panel keeps neither between calls. When either is missing the buttons
 * return false and change nothing, while the status falls back to one fixed sentence.
 */
#include "events/vegetables/VegetablesAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "events/vegetables/VegetablesManager.h"

namespace Tillbrook::Game {

namespace {

const char* GrowTypeName(GrowType type) {
  switch (type) {
    case GrowType::Common: return "Common";
    case GrowType::Uncommon: return "Uncommon";
    case GrowType::Rare: return "Rare";
  }
  return "Unknown";
}

}  // namespace

std::string VegetablesAdminPanel::UpdateStatus() const {
  VegetablesManager* vegetables = _manager ? _manager() : nullptr;
  const VegetablesUserData* record = vegetables ? vegetables->Record() : nullptr;
  // A record alone is not enough, the event must be active too. The second test cannot meet a null
  // manager, as a null manager gives a null record.
  if (!record || !vegetables->IsCurrentMetaGameEventActive()) return "Vegetables not running";
  const std::string poured = "Poured drops: " + std::to_string(record->pouredDrops) + " \n";
  std::string text = poured + "VegetablesStatus:\n" +
                     "Stage : " + std::to_string(vegetables->GameplayController().CurrentStage()) + " \n" +
                     "Try : " + std::to_string(record->tryIndex) + " \n";
  for (const VegetableState& bed : record->secondaryVegetablesState)
    text += std::to_string(bed.growState) + "/2 of " + GrowTypeName(bed.growType) + " \n";
  return text + poured;
}

bool VegetablesAdminPanel::PourAlmostFull() {
  VegetablesManager* vegetables = _manager ? _manager() : nullptr;
  if (!vegetables || !vegetables->Record()) return false;
  vegetables->PourAlmostFull();
  return true;
}

bool VegetablesAdminPanel::AddDrops() {
  VegetablesManager* vegetables = _manager ? _manager() : nullptr;
  VegetablesUserData* record = vegetables ? vegetables->Record() : nullptr;
  int32_t drops = 0;
  // A text that does not parse leaves the record and the view untouched. With 20 drops held and
  // 100 in the field the count becomes 120.
  if (!record || !ParseWholeNumber(_drops, drops)) return false;
  record->currentCollectedCurrency += drops;
  // Saved at once: a test's drops are not lost when the game is closed before the next change.
  record->Notify();
  vegetables->OnUpdateView.Invoke();
  return true;
}

bool VegetablesAdminPanel::AddCarrots() {
  VegetablesManager* vegetables = _manager ? _manager() : nullptr;
  VegetablesUserData* record = vegetables ? vegetables->Record() : nullptr;
  int32_t points = 0;
  if (!record || !ParseWholeNumber(_carrots, points)) return false;
  record->currentCollectedLBPoints += points;
  record->Notify();
  return true;
}

}  // namespace Tillbrook::Game
#endif

/*
 * Reads and changes a decor run for the developer page, either by writing to the manager's record
 * or by calling the manager. Each call asks the manager_ callback anew, so no manager pointer is
 * kept between calls. Status and the actions that restart or advance the run go through Running(),
 * which also wants an active event, while the currency and skin edits need just a record. Direct
 * writes to the record are followed by Notify().
 */
#include "events/decor/DecorAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/decor/DecorConfig.h"
#include "events/decor/DecorManager.h"
#include "events/decor/UpgradeManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

// With thresholds {3, 7, 12} and 12 upgrades, stage 0 gives nothing, stage 1 gives indices 0 to 2,
// stage 2 gives 0 to 6, and stage 3, equal to the number of stages, gives 0 to 10.
std::vector<int32_t> UpgradesBeforeStage(const DecorConfig& config, int32_t stage) {
  const int32_t stages = static_cast<int32_t>(config.upgradesCountForStage.size());
  const int32_t upgrades = static_cast<int32_t>(config.UpgradeDatasList.size());
  int32_t count = 0;
  if (stage < 0 || stage > stages) return {};
  if (stage == stages)
    count = upgrades - 1;
  else if (stage > 0)
    count = config.upgradesCountForStage[static_cast<size_t>(stage - 1)];
  // An empty upgrade list makes the count -1 just before the end; the clamp turns it into 0 before
  // it becomes a vector size.
  count = std::clamp(count, 0, upgrades);
  std::vector<int32_t> bought(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) bought[static_cast<size_t>(i)] = i;
  return bought;
}

DecorManager* DecorAdminManager::Running() const {
  DecorManager* decor = manager_ ? manager_() : nullptr;
  return decor && decor->Record() && decor->IsCurrentMetaGameEventActive() ? decor : nullptr;
}

std::vector<std::string> DecorAdminManager::StageOptions() const {
  std::vector<std::string> options;
  DecorManager* decor = manager_ ? manager_() : nullptr;
  const auto config = decor ? decor->Config() : nullptr;
  if (!config) return options;
  for (size_t i = 0; i < config->DecorationStagesList.size(); ++i) options.push_back("Stage " + std::to_string(i));
  options.emplace_back("Stage before win");
  return options;
}

// Without a record the typed text stays as it was.
void DecorAdminManager::Refresh() {
  DecorManager* decor = manager_ ? manager_() : nullptr;
  if (decor && decor->Record()) currencyInput = std::to_string(decor->Record()->currentCollectedCurrency);
}

std::string DecorAdminManager::Status() const {
  DecorManager* decor = Running();
  if (!decor) return "The decor event is not running";
  const DecorUserData* r = decor->Record();
  return "Currency " + std::to_string(r->currentCollectedCurrency) + ", upgrades bought " +
         std::to_string(r->stagesBought.size()) + ", stage " +
         std::to_string(decor->Upgrades() ? decor->Upgrades()->GetCurrentStage() : 0) + ", levels in a row " +
         std::to_string(r->completeLevelInARow);
}

bool DecorAdminManager::ChangeCurrency() {
  DecorManager* decor = manager_ ? manager_() : nullptr;
  DecorUserData* r = decor ? decor->Record() : nullptr;
  int32_t n = 0;
  if (!r) return false;
  if (!ParseWholeNumber(currencyInput, n)) {
    Platform::Log::Warning("DecorAdminManager", "Wrong input.");
    return false;
  }
  // A negative number is stored as 0. The input field keeps what was typed, since Refresh is not
  // called here.
  r->currentCollectedCurrency = std::max(0, n);
  r->Notify();
  return true;
}

bool DecorAdminManager::ResetEvent() {
  DecorManager* decor = Running();
  if (!decor) return false;
  decor->ResetEvent();
  Refresh();
  if (showMap_) showMap_();
  return true;
}

bool DecorAdminManager::ResetFtue() {
  DecorManager* decor = Running();
  const auto profile = decor && decor->decorServices().profile ? decor->decorServices().profile() : nullptr;
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning) return false;
  // The tutorial's knowledge is dropped first, so it is already gone when ResetEvent restarts the
  // run and calls showMap_.
  for (Knowledge k :
       {Knowledge::DECOR_OPEN, Knowledge::DECOR_FIRST_TASK, Knowledge::DECOR_SECOND_TASK, Knowledge::DECOR_EARN_POINTS})
    learning->Drop(k);
  return ResetEvent();
}

bool DecorAdminManager::CompleteLevel() {
  DecorManager* decor = Running();
  if (!decor) return false;
  decor->AddLevelInRow();
  // Brings currencyInput up to date in case the counted win changed the currency.
  Refresh();
  if (showMap_) showMap_();
  return true;
}

bool DecorAdminManager::ChooseStage(int32_t chosen) {
  DecorManager* decor = Running();
  if (!decor || !decor->Config()) return false;
  // Matches StageOptions: with 3 decoration stages there are 4 options, 0 to 3, and option 3 is
  // the one before the win.
  const int32_t options = static_cast<int32_t>(decor->Config()->DecorationStagesList.size()) + 1;
  if (chosen < 0 || chosen >= options) return false;
  // The last option is the one before the win; the stage thresholds decide the rest.
  const int32_t stage = chosen == options - 1 ? static_cast<int32_t>(decor->Config()->upgradesCountForStage.size()) : chosen;
  // The whole list is replaced, so a lower stage also takes upgrades away. The currency is not
  // written here.
  decor->Record()->stagesBought = UpgradesBeforeStage(*decor->Config(), stage);
  decor->Record()->Notify();
  return true;
}

bool DecorAdminManager::OnBreakSkin() {
  DecorManager* decor = manager_ ? manager_() : nullptr;
  DecorUserData* r = decor ? decor->Record() : nullptr;
  if (!r) return false;
  // The manager's model is the record's own.
  r->model.skinId.clear();
  r->Notify();
  return true;
}

}  // namespace Tillbrook::Game
#endif

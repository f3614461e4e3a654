/*
 * Derives what a decor run offers from two sources: the fixed configuration and the list of bought
 * indices in the run's record. The record is asked for again on each use, and phase, stage and
 * completion are recomputed from the list's length, so a purchase moves them on without further
 * updates. Without a record the balance is 0 and nothing counts as bought.
 */
#include "events/decor/UpgradeManager.h"

#include <algorithm>

#include "data/ProfileSubRecords.h"
#include "events/decor/DecorConfig.h"

namespace Tillbrook::Game {

UpgradeManager::UpgradeManager(std::shared_ptr<const DecorConfig> config, std::function<DecorUserData*()> record, Send send)
    : config_(std::move(config)), record_(std::move(record)), send_(std::move(send)) {
  if (!config_) config_ = std::make_shared<DecorConfig>();
}

int32_t UpgradeManager::Balance() const {
  const DecorUserData* r = record_ ? record_() : nullptr;
  return r ? r->currentCollectedCurrency : 0;
}

const std::vector<int32_t>& UpgradeManager::Bought() const {
  // Static, so the returned reference stays valid when there is no record.
  static const std::vector<int32_t> kNone;
  const DecorUserData* r = record_ ? record_() : nullptr;
  return r ? r->stagesBought : kNone;
}

int32_t UpgradeManager::GetPriceForUpgrade(int32_t index) const {
  const auto& list = config_->UpgradeDatasList;
  // An index outside the list costs 0, which a balance of 0 covers. IsEnoughForUpgrade therefore
  // cannot tell whether an upgrade exists; IsOnOffer does.
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return 0;
  return list[static_cast<size_t>(index)].price;
}

bool UpgradeManager::IsEnoughForUpgrade(int32_t index) const { return Balance() >= GetPriceForUpgrade(index); }

int32_t UpgradeManager::UpgradesAmount() const { return static_cast<int32_t>(Bought().size()); }

bool UpgradeManager::IsEventCompleted() const {
  return UpgradesAmount() >= static_cast<int32_t>(config_->UpgradeDatasList.size());
}

// With thresholds 3, 7, 12 and 3 bought, 3 is not above 3 but 7 is, so the index is 1: reaching a
// threshold already opens the next step. An empty list gives 0.
int32_t UpgradeManager::IndexIn(const std::vector<int32_t>& thresholds) const {
  if (thresholds.empty()) return 0;
  const int32_t last = static_cast<int32_t>(thresholds.size()) - 1;
  if (IsEventCompleted()) return last;
  const int32_t bought = UpgradesAmount();
  for (int32_t i = 0; i <= last; ++i)
    if (thresholds[static_cast<size_t>(i)] > bought) return i;
  return last;
}

int32_t UpgradeManager::GetCurrentStage() const { return IndexIn(config_->upgradesCountForStage); }

int32_t UpgradeManager::GetCurrentPhase() const { return IndexIn(config_->upgradesCountForPhaze); }

int32_t UpgradeManager::GetNextPhase() const {
  const int32_t current = GetCurrentPhase();
  return current < static_cast<int32_t>(config_->upgradesCountForPhaze.size()) - 1 ? current + 1 : -1;
}

std::vector<int32_t> UpgradeManager::GetUpgradesForPhase(int32_t phase) const {
  std::vector<int32_t> out;
  const auto& list = config_->UpgradeDatasList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].phaze == phase) out.push_back(static_cast<int32_t>(i));
  return out;
}

bool UpgradeManager::IsBought(int32_t index) const {
  const auto& bought = Bought();
  return std::find(bought.begin(), bought.end(), index) != bought.end();
}

std::vector<int32_t> UpgradeManager::GetCurrentPhazeNotBoughtUpgrades() const {
  std::vector<int32_t> out;
  for (int32_t i : GetUpgradesForPhase(GetCurrentPhase()))
    if (!IsBought(i)) out.push_back(i);
  return out;
}

std::vector<int32_t> UpgradeManager::GetNextPhazeNotBoughtUpgrades() const {
  const int32_t next = GetNextPhase();
  std::vector<int32_t> out;
  // Covers the -1 of the last phase; a real next phase is at least 1.
  if (next < 1) return out;
  for (int32_t i : GetUpgradesForPhase(next))
    if (!IsBought(i)) out.push_back(i);
  return out;
}

bool UpgradeManager::IsEnoughCurrencyForUpgrade() const {
  const int32_t balance = Balance();
  const auto offered = GetCurrentPhazeNotBoughtUpgrades();
  return std::any_of(offered.begin(), offered.end(), [&](int32_t i) { return GetPriceForUpgrade(i) <= balance; });
}

bool UpgradeManager::IsOnOffer(int32_t index) const {
  // Completion goes by the number of entries bought, and the phase then stays at the last one, so
  // this check closes the offer whatever the indices are.
  if (IsEventCompleted()) return false;
  const auto offered = GetCurrentPhazeNotBoughtUpgrades();
  return std::find(offered.begin(), offered.end(), index) != offered.end();
}

void UpgradeManager::Decorate(int32_t index) {
  DecorUserData* r = record_ ? record_() : nullptr;
  if (!r) return;
  const int32_t price = GetPriceForUpgrade(index);
  // Despite its name the list holds upgrade indices. A repeated index would be added and charged
  // again.
  r->stagesBought.push_back(index);
  r->currentCollectedCurrency -= price;
  // Notify comes after both changes, so the list and the balance already agree when it runs.
  r->Notify();
  if (!send_) return;
  std::vector<std::pair<std::string, int64_t>> numbers{{"amount", -price}};
  // Read after the purchase: with a first threshold of 3, the third purchase reports stage 1.
  // Stage 0 is left out of the event, and a price of 50 is sent as -50.
  if (const int32_t stage = GetCurrentStage(); stage >= 1) numbers.emplace_back("stage", stage);
  send_("getTournamentCurrency", {{"type", "Decor"}}, numbers);
}

}  // namespace Tillbrook::Game

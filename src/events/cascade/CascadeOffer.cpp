/*
 * Keeps the player's place in a chain of free and paid steps and moves it on when the head step is
 * taken. The place is LastClaimedRewardId in the profile's record, and CascadeChain turns it into
 * the head step and the steps on offer. Free steps go through TakeFreeStep, while paid ones arrive
 * through OnPurchase or are found later by MatchStoredPurchases. Both purchase paths share
 * SeenTransactions, the number of history entries already looked at, so a purchase does not move
 * the chain twice.
 */
#include "events/cascade/CascadeOffer.h"

#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/Transaction.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kCascadeOfferArea = "CascadeOffer";

}  // namespace

TB_CONFIG_ASSET_JSON(CascadeOfferConfig)

void CascadeOfferConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CascadeOfferConfig>& c) {
  c.That(
      "ProductIds", &CascadeOfferConfig::ProductIds,
      [this](const std::vector<std::string>& ids) { return ids.size() == Products.size(); }, "must have one id per product");
  // An empty chain still accepts a Loop of 1, since the upper bound never falls below 1.
  c.That(
      "Loop", &CascadeOfferConfig::Loop, [this](int32_t loop) { return loop >= 1 && loop <= std::max<int32_t>(1, Steps()); },
      "must be between 1 and the number of steps");
}

// ---- the chain ----

int32_t CascadeChain::Next(int32_t lastClaimed, int32_t steps, int32_t loop) {
  // With 10 steps and a loop of 3, -1 gives 0 and 6 gives 7; after 9 the next would be 10, so the
  // chain goes back to 10 - 3 = 7.
  const int32_t next = lastClaimed + 1;
  return next < steps ? next : steps - loop;
}

// Returns exactly `loop` steps, or none when the numbers make no chain. With 10 steps and a loop
// of 3, a last claimed step of -1 gives 0, 1, 2; 7 gives 8, 9 and then 7 from the tail; 9 gives 7,
// 8, 9.
std::vector<int32_t> CascadeChain::Window(int32_t lastClaimed, int32_t steps, int32_t loop) {
  std::vector<int32_t> out;
  if (steps <= 0 || loop <= 0 || loop > steps) return out;
  const int32_t start = lastClaimed + 1;
  if (start + loop < steps) {
    for (int32_t i = start; i < start + loop; ++i) out.push_back(i);
    return out;
  }
  for (int32_t i = start; i < steps; ++i) out.push_back(i);
  for (int32_t i = steps - loop; static_cast<int32_t>(out.size()) < loop; ++i) out.push_back(i);
  return out;
}

// Follows the same rule as Next, so a window ending at 9 of 10 steps with a loop of 3 previews 7,
// which can be the window's own head again.
int32_t CascadeChain::Preview(int32_t lastOfWindow, int32_t steps, int32_t loop) {
  const int32_t next = lastOfWindow + 1;
  return next < steps ? next : steps - loop;
}

// ---- the manager ----

void CascadeOfferManager::InitParts() {
  config_ = services_.config ? services_.config() : nullptr;
  if (!config_) Platform::Log::Error(kCascadeOfferArea, "no cascade offer configuration: the chain offers nothing");
}

BaseEventDataItem* CascadeOfferManager::EventRecord() const { return Record(); }

CascadeOfferData* CascadeOfferManager::Record() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->CascadeOfferData.get() : nullptr;
}

void CascadeOfferManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  CascadeOfferData* record = Record();
  if (!record) return;
  // -1 makes CascadeChain::Next start at step 0.
  record->LastClaimedRewardId = -1;
  record->IsIntroduced = false;
  record->LastOfferSeen = 0;
  // Purchases before this run never move its chain.
  const auto profile = services_.profile();
  record->SeenTransactions =
      profile && profile->PaymentHistory ? static_cast<int32_t>(profile->PaymentHistory->completedTransactions.size()) : 0;
  record->Notify();
}

void CascadeOfferManager::RefreshEvent() {
  BaseCalendarEventManager::RefreshEvent();
  MatchStoredPurchases();
}

// The step is computed from the record on each call, so a Mark moves the head at once for whoever
// asks next.
int32_t CascadeOfferManager::ActiveStep() const {
  const CascadeOfferData* record = Record();
  if (!config_ || !record || config_->Steps() == 0) return -1;
  return CascadeChain::Next(record->LastClaimedRewardId, config_->Steps(), config_->Loop);
}

bool CascadeOfferManager::IsActiveStepFree() const { return config_ && config_->IsFree(ActiveStep()); }

std::shared_ptr<Corvanta::Core::Payments::CustomProduct> CascadeOfferManager::StepProduct(int32_t step) const {
  if (!config_ || step < 0 || step >= config_->Steps()) return nullptr;
  if (config_->IsFree(step)) {
    const auto i = static_cast<size_t>(step);
    if (i >= config_->Products.size()) return nullptr;
    // A copy, so that setting the rewards leaves the shared configuration as it is.
    auto product = std::make_shared<Corvanta::Core::Payments::CustomProduct>(config_->Products[i]);
    if (i < config_->StepRewards.size()) product->SetRewards(config_->StepRewards[i].Rewards);
    return product;
  }
  return services_.product ? services_.product(config_->ProductIds[static_cast<size_t>(step)]) : nullptr;
}

// Empty both when there is no head step and when the head step is free; callers that match
// purchases must test for empty before comparing.
std::string CascadeOfferManager::ActiveProductId() const {
  const int32_t step = ActiveStep();
  return step < 0 ? std::string() : config_->ProductIds[static_cast<size_t>(step)];
}

bool CascadeOfferManager::NeedToShowDialog() const {
  if (!IsCurrentMetaGameEventActive()) return false;
  const CascadeOfferData* record = Record();
  if (!record || !config_ || config_->Steps() == 0) return false;
  if (!record->IsIntroduced) return true;
  return TimeManager::Now() >= record->LastOfferSeen + kReshowAfterMs || IsActiveStepFree();
}

// Changes the record without notifying; the callers notify once their other changes are made.
void CascadeOfferManager::Mark(int32_t step) {
  if (CascadeOfferData* record = Record()) record->LastClaimedRewardId = step;
}

bool CascadeOfferManager::TakeFreeStep(const IRewardDropContainer* from) {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  CascadeOfferData* record = Record();
  if (!profile || !record || !IsCurrentMetaGameEventActive() || !IsActiveStepFree()) return false;
  // Step and product are read before Mark, which moves the head to the following step.
  const int32_t step = ActiveStep();
  const auto product = StepProduct(step);
  // The mark and the rewards reach the storage in one write, or neither does.
  DataItem::NotifyHold hold(*profile);
  Mark(step);
  if (product && services_.grant) services_.grant(product->Rewards(), from);
  record->Notify();
  return true;
}

void CascadeOfferManager::OnPurchase(const std::string& productGameId) {
  if (!IsCurrentMetaGameEventActive() || !config_) return;
  // Older purchases not yet looked at move the chain first, so the new one is compared with the
  // right head. With 4 stored and 3 seen, the fourth is matched here, and the count below then
  // becomes 5 to include the purchase about to be stored.
  MatchStoredPurchases();
  CascadeOfferData* record = Record();
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (!record || !profile || !profile->PaymentHistory) return;
  const std::string head = ActiveProductId();
  // The purchase joins the history in the same write; it is counted as looked at already.
  record->SeenTransactions = static_cast<int32_t>(profile->PaymentHistory->completedTransactions.size()) + 1;
  if (!head.empty() && productGameId == head) Mark(ActiveStep());
  record->Notify();
}

void CascadeOfferManager::MatchStoredPurchases() {
  CascadeOfferData* record = Record();
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (!config_ || !record || !profile || !profile->PaymentHistory || !IsCurrentMetaGameEventActive()) return;
  const auto& stored = profile->PaymentHistory->completedTransactions;
  if (record->SeenTransactions >= static_cast<int32_t>(stored.size())) return;
  for (size_t i = static_cast<size_t>(std::max(0, record->SeenTransactions)); i < stored.size(); ++i) {
    // Read again for each entry, because a match moves the head and the next purchase may be for
    // the following step.
    const std::string head = ActiveProductId();
    if (!head.empty() && Corvanta::Core::Payments::Transaction::FromJson(stored[i]).productGameId == head) Mark(ActiveStep());
  }
  record->SeenTransactions = static_cast<int32_t>(stored.size());
  record->Notify();
}

void CascadeOfferManager::OnDialogShown(bool autoShown) {
  // Set even without a record, so the dialog does not open by itself again in this app run.
  if (autoShown) *services_.autoShownThisRun = true;
  CascadeOfferData* record = Record();
  if (!record) return;
  record->IsIntroduced = true;
  record->LastOfferSeen = TimeManager::Now();
  record->Notify();
}

namespace {
const LiveOpsEventRegistration kCascade("CascadeOffer",
                                        [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                          CascadeServices s = context.Services<CascadeServices>();
                                          // Services that bring no profile of their own use the
                                          // one of the live-ops context.
                                          if (!s.profile) s.profile = context.profile;
                                          return std::make_shared<CascadeOfferManager>(std::move(s));
                                        });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CascadeOffer)

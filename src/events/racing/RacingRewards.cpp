/*
 * Picks what a race pays and records the claim, for the gifts won along the way and for the
 * podium. Both granters read config and racing record anew through functions on each call, so they
 * follow a changed config and cope with either being absent. The base class calls
 * OnApplyRewardsComplete with the grant; it writes the claim into the record and notifies. For the
 * gift, GetCurrentRewardPack must have run before, because the claim takes its Id from the
 * remembered pack.
 */
#include "events/racing/RacingRewards.h"

#include <algorithm>

#include "data/RacingRecords.h"

namespace Tillbrook::Game {

// --- the progress gift ---

RacingProgressRewardManager::RacingProgressRewardManager(RewardServices services,
                                                         std::function<std::shared_ptr<const RacingConfig>()> config,
                                                         std::function<RacingUserData*()> racingData)
    : BaseRewardManager(std::move(services)), config_(std::move(config)), racingData_(std::move(racingData)) {}

// Looks the gift up by its Id, not by its position in the list. With 2 as the last claimed Id, one
// step asks for Id 3; without a record the count starts at -1, so one step asks for Id 0.
RewardPack RacingProgressRewardManager::PackAfter(int32_t steps) const {
  const auto config = config_ ? config_() : nullptr;
  const RacingUserData* record = racingData_ ? racingData_() : nullptr;
  if (!config || config->ProgressRewards.empty()) return {};
  const int64_t id = static_cast<int64_t>(record ? record->LastClaimedProgressGiftId : -1) + steps;
  const auto& gifts = config->ProgressRewards;
  const auto it = std::find_if(gifts.begin(), gifts.end(), [&](const RewardPack& p) { return p.Id == id; });
  return it != gifts.end() ? *it : gifts.back();
}

RewardPack RacingProgressRewardManager::GetCurrentRewardPack() {
  rewardPack_ = PackAfter(1);
  return *rewardPack_;
}

RewardPack RacingProgressRewardManager::GetNextRewardPack() const { return PackAfter(2); }

std::vector<RewardData> RacingProgressRewardManager::GetRewards() { return GetCurrentRewardPack().Rewards; }

void RacingProgressRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  RacingUserData* record = racingData_ ? racingData_() : nullptr;
  // Without a remembered pack nothing is recorded. A repeated last gift writes its own Id again,
  // so the next search misses once more and ends at the last gift.
  if (!record || !rewardPack_) return;
  record->LastClaimedProgressGiftId = rewardPack_->Id;
  record->CurrentProgressGiftScore = 0;
  record->PendingProgressGiftScore = 0;
  record->Notify();
  rewardPack_.reset();
}

// --- the podium ---

RacingVictoryRewardManager::RacingVictoryRewardManager(RewardServices services,
                                                       std::function<std::shared_ptr<const RacingConfig>()> config,
                                                       std::function<RacingUserData*()> racingData)
    : BaseRewardManager(std::move(services)), config_(std::move(config)), racingData_(std::move(racingData)) {}

VictoryRewardPack RacingVictoryRewardManager::GetCurrentRewardPack() {
  const auto config = config_ ? config_() : nullptr;
  const RacingUserData* record = racingData_ ? racingData_() : nullptr;
  VictoryRewardPack pack;
  if (config && !config->VictoryReward.empty()) {
    const auto& packs = config->VictoryReward;
    // A negative stage counts as 0. With three packs, stage 5 takes index 2.
    const int32_t stage = std::max(0, record ? record->CurrentStage : 0);
    pack = packs[std::min(static_cast<size_t>(stage), packs.size() - 1)];
    if (pack.Empty()) pack = packs.back();
  }
  rewardPack_ = pack;
  return pack;
}

std::vector<RewardData> RacingVictoryRewardManager::GetRewardsForPlace(int32_t place) {
  return GetCurrentRewardPack().GetRewardsByPlace(place);
}

std::vector<RewardData> RacingVictoryRewardManager::GetRewards() {
  const RacingUserData* record = racingData_ ? racingData_() : nullptr;
  return GetRewardsForPlace(record && record->UserProfile ? record->UserProfile->PlaceInRace : 0);
}

void RacingVictoryRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  RacingUserData* record = racingData_ ? racingData_() : nullptr;
  if (!record) return;
  // The claim stores the stage and not a pack number, so later stages that share the last pack
  // stay distinct.
  record->LastClaimedVictoryRewardId = record->CurrentStage;
  record->Notify();
  rewardPack_.reset();
}

}  // namespace Tillbrook::Game

/*
 * Pays the two kinds of star contest reward and records each payment in the contest's saved data.
 * Configuration, data and the follow-up action come in as functions and are called at each use, so
 * a record replaced between two calls is picked up. Both completion handlers run the contest's
 * callback first, then fetch the record, mark it and notify.
 */
#include "liveops/kits/leaderboards/StarContestRewards.h"

#include "data/ProfileSubRecords.h"

namespace Tillbrook::Game {

// --- the granters ---

EndlessLevelsProgressRewardManager::EndlessLevelsProgressRewardManager(
    RewardServices services, std::function<std::shared_ptr<const EndlessLevelsBalanceConfig>()> config,
    std::function<EndlessLevelsUserData*()> data, std::function<void()> onApplyRewards, std::string analyticsRewardFrom)
    : BaseRewardManager(std::move(services)),
      config_(std::move(config)),
      data_(std::move(data)),
      onApplyRewards_(std::move(onApplyRewards)),
      analyticsRewardFrom_(std::move(analyticsRewardFrom)) {}

// Missing configuration or data counts as a finished chain, so nothing is offered before both
// exist. With 5 chests, indices 0 to 4 still have one to pay and index 5 ends the chain.
bool EndlessLevelsProgressRewardManager::IsAllRewardsGot() const {
  const auto config = config_ ? config_() : nullptr;
  const EndlessLevelsUserData* data = data_ ? data_() : nullptr;
  if (!config || !data) return true;
  return data->progressionIndex >= static_cast<int32_t>(config->ProgressRewards.size());
}

// The check above the lookup also guarantees that both functions are set, both results were
// non-null and the list is not empty, so count cannot be zero in the modulo.
std::vector<RewardData> EndlessLevelsProgressRewardManager::GetRewards() {
  if (IsAllRewardsGot()) return {};
  const auto config = config_();
  const EndlessLevelsUserData* data = data_();
  const auto count = static_cast<int32_t>(config->ProgressRewards.size());
  return config->ProgressRewards[static_cast<size_t>(data->progressionIndex % count)].Rewards;
}

// The callback runs while progressionIndex still points at the chest just paid; raising the index
// first would show it the next one.
void EndlessLevelsProgressRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  if (onApplyRewards_) onApplyRewards_();
  EndlessLevelsUserData* data = data_ ? data_() : nullptr;
  if (!data) return;
  data->participationRewardApplied = true;
  ++data->progressionIndex;
  data->Notify();
}

EndlessLevelsParticipationRewardManager::EndlessLevelsParticipationRewardManager(RewardServices services,
                                                                                 std::function<BaseTournamentDataItem*()> data,
                                                                                 std::function<std::vector<RewardData>()> rewards,
                                                                                 std::function<void()> onApplyRewards,
                                                                                 std::string analyticsRewardFrom)
    : BaseRewardManager(std::move(services)),
      data_(std::move(data)),
      rewards_(std::move(rewards)),
      onApplyRewards_(std::move(onApplyRewards)),
      analyticsRewardFrom_(std::move(analyticsRewardFrom)) {}

// The record is fetched only after the callback, so the flag lands on whatever record is current
// by then.
void EndlessLevelsParticipationRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&,
                                                                     const IRewardDropContainer*) {
  if (onApplyRewards_) onApplyRewards_();
  BaseTournamentDataItem* data = data_ ? data_() : nullptr;
  if (!data) return;
  data->tournamentRewardApplied = true;
  data->Notify();
}

}  // namespace Tillbrook::Game

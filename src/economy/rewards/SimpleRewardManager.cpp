/*
 * Grants nothing itself: it holds the list for the base class and marks it as used up once the
 * base reports completion.
 */
#include "economy/rewards/SimpleRewardManager.h"

namespace Tillbrook::Game {

SimpleRewardManager::SimpleRewardManager(RewardServices services, std::vector<RewardData> rewards,
                                         std::string analyticsValuesFrom, std::function<void()> onRewardAppliedCallback)
    : BaseRewardManager(std::move(services)),
      rewards_(std::move(rewards)),
      analyticsValuesFrom_(std::move(analyticsValuesFrom)),
      onRewardAppliedCallback_(std::move(onRewardAppliedCallback)) {}

void SimpleRewardManager::Destroy() {
  BaseRewardManager::Destroy();
  onRewardAppliedCallback_ = nullptr;
}

void SimpleRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  // Set before the callback runs, so a callback that calls GetRewards already gets an empty list.
  applied_ = true;
  if (onRewardAppliedCallback_) onRewardAppliedCallback_();
}

}  // namespace Tillbrook::Game

#pragma once
// The generic granter: grants the list it was given, once, under the given source name.
#include <functional>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"

namespace Tillbrook::Game {

class SimpleRewardManager : public BaseRewardManager {
 public:
  SimpleRewardManager(RewardServices services, std::vector<RewardData> rewards, std::string analyticsValuesFrom,
                      std::function<void()> onRewardAppliedCallback = {});

  std::string RewardDialogName() const override { return "SimpleRewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return analyticsValuesFrom_; }
  // The list until it was granted; empty afterwards, so a second collect grants nothing.
  std::vector<RewardData> GetRewards() override { return applied_ ? std::vector<RewardData>{} : rewards_; }
  void Destroy() override;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::vector<RewardData> rewards_;
  std::string analyticsValuesFrom_;
  std::function<void()> onRewardAppliedCallback_;
  bool applied_ = false;
};

}  // namespace Tillbrook::Game

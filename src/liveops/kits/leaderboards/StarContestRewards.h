#pragma once
// What the star contests (the endless levels, the master league) pay and count with: the chain of
// progress chests, paid one chest at a time; the place reward of a round or a run, paid once; and
// the tick engine whose competitors step by 1 by default.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "liveops/kits/leaderboards/StarContestConfig.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"

namespace Tillbrook::Game {

class EndlessLevelsUserData;

// The tick engine of the star contests: the competitors step by 1 by default.
class EndlessLevelsLeaderboardManager : public TournamentLeaderboardManager {
 public:
  EndlessLevelsLeaderboardManager(TournamentWorld world, TournamentLeaderboardConfig config)
      : TournamentLeaderboardManager(std::move(world), std::move(config), 1) {}
};

// The chain of progress chests: the current chest's rewards, paid once; the pending stars are then
// confirmed and the chain moves on.
class EndlessLevelsProgressRewardManager : public BaseRewardManager {
 public:
  EndlessLevelsProgressRewardManager(RewardServices services,
                                     std::function<std::shared_ptr<const EndlessLevelsBalanceConfig>()> config,
                                     std::function<EndlessLevelsUserData*()> data, std::function<void()> onApplyRewards,
                                     std::string analyticsRewardFrom);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return analyticsRewardFrom_; }
  std::vector<RewardData> GetRewards() override;
  bool IsAllRewardsGot() const;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::function<std::shared_ptr<const EndlessLevelsBalanceConfig>()> config_;
  std::function<EndlessLevelsUserData*()> data_;
  std::function<void()> onApplyRewards_;
  std::string analyticsRewardFrom_;
};

// The round's place reward, paid once per round.
class EndlessLevelsParticipationRewardManager : public BaseRewardManager {
 public:
  EndlessLevelsParticipationRewardManager(RewardServices services, std::function<BaseTournamentDataItem*()> data,
                                          std::function<std::vector<RewardData>()> rewards, std::function<void()> onApplyRewards,
                                          std::string analyticsRewardFrom);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return analyticsRewardFrom_; }
  std::vector<RewardData> GetRewards() override { return rewards_ ? rewards_() : std::vector<RewardData>{}; }

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::function<BaseTournamentDataItem*()> data_;
  std::function<std::vector<RewardData>()> rewards_;
  std::function<void()> onApplyRewards_;
  std::string analyticsRewardFrom_;
};

}  // namespace Tillbrook::Game

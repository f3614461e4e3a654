#pragma once
// What a race pays. The progress gift: a chest with a cost in won levels, taken from the configured
// list one after another (the gift after the last one claimed; the last gift again once the list is
// used up); its claim resets both gift scores (wins beyond the cost are not carried over). The
// victory reward: the stage's podium pack (the last pack for every later stage), the list of the
// player's place; its claim marks the stage as paid. Each granter records its claim in the racing
// record as the last step of its grant; the event holds the profile's writes around the grant, so a
// reward and its claim reach the store in one write.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "events/racing/RacingConfig.h"

namespace Tillbrook::Game {

class RacingUserData;

class RacingProgressRewardManager : public BaseRewardManager {
 public:
  RacingProgressRewardManager(RewardServices services, std::function<std::shared_ptr<const RacingConfig>()> config,
                              std::function<RacingUserData*()> racingData);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "RacingProgress"; }
  std::vector<RewardData> GetRewards() override;
  // The gift after the last one claimed (remembered for the claim), else the list's last.
  RewardPack GetCurrentRewardPack();
  // The current gift without remembering it.
  RewardPack PeekCurrentRewardPack() const { return PackAfter(1); }
  // The gift after that, else the list's last.
  RewardPack GetNextRewardPack() const;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  RewardPack PackAfter(int32_t steps) const;
  std::function<std::shared_ptr<const RacingConfig>()> config_;
  std::function<RacingUserData*()> racingData_;
  std::optional<RewardPack> rewardPack_;
};

class RacingVictoryRewardManager : public BaseRewardManager {
 public:
  RacingVictoryRewardManager(RewardServices services, std::function<std::shared_ptr<const RacingConfig>()> config,
                             std::function<RacingUserData*()> racingData);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "RacingVictory"; }
  // The list of the player's place (empty off the podium).
  std::vector<RewardData> GetRewards() override;
  // The current stage's pack (remembered for the claim).
  VictoryRewardPack GetCurrentRewardPack();
  std::vector<RewardData> GetRewardsForPlace(int32_t place);

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::function<std::shared_ptr<const RacingConfig>()> config_;
  std::function<RacingUserData*()> racingData_;
  std::optional<VictoryRewardPack> rewardPack_;
};

}  // namespace Tillbrook::Game

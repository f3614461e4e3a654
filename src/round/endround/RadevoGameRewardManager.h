#pragma once
// The consolation prize of a lost round: a coin amount drawn once from the glade's compensation
// range of the level price, times the bet, granted through the reward granter's steps. It is granted
// once; asking again grants nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "economy/rewards/BaseRewardManager.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
struct RadevoPrices;

class RadevoGameRewardManager : public BaseRewardManager {
 public:
  // The ledger and the queue given; the other services are the application's.
  RadevoGameRewardManager(AccountantManager* accountantManager, ActionManager* actionManager, const RadevoPrices& prices,
                          int32_t bet);
  RadevoGameRewardManager(RewardServices services, const RadevoPrices& prices, int32_t bet);

  // The consolation dialog is given its own names.
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return {}; }
  // The cached list; drawn on the first call.
  std::vector<RewardData> GetRewards() override;
  // Grants every reward with a count above 0 under `source`, with flights from the container when
  // there is one. Only the first call grants; later ones answer false and change nothing.
  bool ApplyRewards(const std::string& source, const IRewardDropContainer* container = nullptr);
  bool WasApplied() const { return applied_; }

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  int32_t levelPrice_;
  float minCompensationCoef_;
  float maxCompensationCoef_;
  int32_t bet_;
  std::optional<std::vector<RewardData>> currentRewards_;
  bool applied_ = false;
};

}  // namespace Tillbrook::Game

#pragma once
// The strategy of hard levels: the outcomes are taken in order from the hard-level bag of the
// player's record, which is refilled from the hard-level configuration when it runs empty. The lock
// is ignored.
#include <memory>

#include "game/balance/strategies/HardLevelsConfig.h"
#include "game/balance/strategies/IBalanceStrategy.h"

namespace Tillbrook::Game {

class HardRibbonBalancer : public BalanceStrategies::BaseBalancer {
 public:
  explicit HardRibbonBalancer(std::shared_ptr<const HardLevelsConfig> hardLevelsConfig);

  void UpdateBalance(GameSessionModel& model, const WinRateConfig& config, UserProfileData& profile) override;
  // The first outcome of the bag, filling an empty bag first; None when there is nothing to take.
  GameBalancers GetGameBalancer(UserProfileData& profile);
  // Removes the first occurrence of the outcome from the bag and saves the record.
  void RemoveGameBalancer(UserProfileData& profile, GameBalancers balancer);

 private:
  std::shared_ptr<const HardLevelsConfig> hardLevelsConfig_;
};

}  // namespace Tillbrook::Game

#pragma once
// The strategy of learning levels: always the plain weighted deal, with the four base weights that
// let the deal help raised to at least 1. The lock is ignored.
#include "game/balance/strategies/IBalanceStrategy.h"

namespace Tillbrook::Game::BalanceStrategies {

class TutorialBalancer : public BaseBalancer {
 public:
  void UpdateBalance(GameSessionModel& model, const WinRateConfig& config, UserProfileData& profile) override;
};

}  // namespace Tillbrook::Game::BalanceStrategies

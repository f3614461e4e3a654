#pragma once
// The deal balance's strategy of duel rounds ("PvpRibbon"): the predicted outcome of every duel
// is the next entry of the duels' outcome bag. The win-rate configuration, the profile and the
// prediction lock play no part.
#include <functional>

#include "game/balance/strategies/IBalanceStrategy.h"

namespace Tillbrook::Game {

class PvpBagManager;

class PvpRibbonBalancer : public BalanceStrategies::BaseBalancer {
 public:
  // `bag`: the duel event's bag, asked at every duel (none: the outcome stays as it was).
  explicit PvpRibbonBalancer(std::function<PvpBagManager*()> bag) : bag_(std::move(bag)) {}
  void UpdateBalance(GameSessionModel& model, const WinRateConfig& config, UserProfileData& profile) override;

 private:
  std::function<PvpBagManager*()> bag_;
};

}  // namespace Tillbrook::Game

/*
 * Sets the plain deal for a learning level and lifts its low weights.
 */
#include "game/balance/strategies/TutorialBalancer.h"

#include <algorithm>

#include "game/balance/strategies/BalanceLog.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game::BalanceStrategies {

void TutorialBalancer::UpdateBalance(GameSessionModel& model, const WinRateConfig& /*config*/, UserProfileData& /*profile*/) {
  model.TypeOfBalancer = GameBalancers::Default;
  if (model.LevelModel && model.LevelModel->balance) {
    // A reference, so the raised weights are written into the level's own balance config and stay
    // there. A weight of 0 becomes 1 and one of 5 stays 5.
    GameBalanceConfig& weights = *model.LevelModel->balance;
    weights.FIELD_PROB_FIELD = std::max(weights.FIELD_PROB_FIELD, 1);
    weights.HAND_PROB_FIELD = std::max(weights.HAND_PROB_FIELD, 1);
    weights.FIELD_PROB_RANDOM = std::max(weights.FIELD_PROB_RANDOM, 1);
    weights.HAND_PROB_RANDOM = std::max(weights.HAND_PROB_RANDOM, 1);
  }
  BalanceLog::Diagnostic([] { return std::string("IS Default: because of mechanics level"); });
}

}  // namespace Tillbrook::Game::BalanceStrategies

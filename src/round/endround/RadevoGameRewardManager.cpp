/*
 * Draws a coin amount on the first request and keeps it, so that what a dialog shows is what the
 * grant can pay. The grant itself is the base manager's work, let through once by a flag. The
 * completion step then forgets the drawn list and reports the coins to the action queue.
 */
#include "round/endround/RadevoGameRewardManager.h"

#include <cmath>

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Random.h"
#include "round/endround/RoundMath.h"

namespace Tillbrook::Game {

namespace {
// Starts from the default services and replaces the ledger and the queue. The lambda holds a raw
// pointer, so the queue must outlive the manager.
RewardServices WithLedgerAndQueue(AccountantManager* accountantManager, ActionManager* actionManager) {
  RewardServices services = RewardServices::Default();
  services.WithLedger(accountantManager);
  services.actionQueue = [actionManager] { return actionManager; };
  return services;
}
}  // namespace

RadevoGameRewardManager::RadevoGameRewardManager(AccountantManager* accountantManager, ActionManager* actionManager,
                                                 const RadevoPrices& prices, int32_t bet)
    : RadevoGameRewardManager(WithLedgerAndQueue(accountantManager, actionManager), prices, bet) {}

RadevoGameRewardManager::RadevoGameRewardManager(RewardServices services, const RadevoPrices& prices, int32_t bet)
    : BaseRewardManager(std::move(services)),
      levelPrice_(prices.levelPrice),
      minCompensationCoef_(prices.minCompensationCoef),
      maxCompensationCoef_(prices.maxCompensationCoef),
      bet_(bet) {}

std::vector<RewardData> RadevoGameRewardManager::GetRewards() {
  if (!currentRewards_) {
    // Both ends are floored before the draw, and the bet multiplies afterwards: price 100 with
    // coefficients 0.25 and 0.5 gives ends 25 and 50, and a draw of 30 at bet 3 pays 90.
    const int32_t low = FloorToInt(double(minCompensationCoef_) * levelPrice_);
    const int32_t high = FloorToInt(double(maxCompensationCoef_) * levelPrice_);
    const int32_t coins = Platform::Random::Range(low, high) * bet_;
    currentRewards_ = std::vector<RewardData>{RewardData{RewardTypes::coins, coins, ""}};
  }
  return *currentRewards_;
}

bool RadevoGameRewardManager::ApplyRewards(const std::string& source, const IRewardDropContainer* container) {
  // The flag is set before the base call, so a call made from inside the grant is refused too.
  if (applied_) return false;
  applied_ = true;
  BaseRewardManager::ApplyRewards(container, source);
  return true;
}

void RadevoGameRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  // A later GetRewards draws anew and may give another amount.
  currentRewards_.reset();
  ActionManager* queue = actionQueue();
  // The first coin entry is reported and ends the loop.
  for (const auto& r : rewards) {
    if (r.RewardType != RewardTypes::coins) continue;
    if (queue)
      queue->AddAction(
          std::make_shared<GameEventAction>(GameEventType::CollectGoldFromLevels, GameEventActionPayload{"", r.Count}));
    break;
  }
}

}  // namespace Tillbrook::Game

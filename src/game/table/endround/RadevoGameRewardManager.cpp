/*
 * Pays a lost round's consolation coins and reports them as collected gold. GetRewards fixes the
 * amount and caches it, ApplyRewards pays that same list, and OnApplyRewardsComplete drops the
 * cache, so an amount read before the payout is the amount paid.
 */
#include "game/table/endround/RadevoGameRewardManager.h"

#include <cmath>

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/endround/RoundMath.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

RadevoGameRewardManager::RadevoGameRewardManager(AccountantManager* accountantManager, ActionManager* actionManager,
                                                 const RadevoPrices& prices, int32_t bet)
    : accountantManager_(accountantManager ? Platform::SceneObject::HandleOf(accountantManager)
                                           : Platform::Handle<AccountantManager>()),
      actionManager_(actionManager),
      levelPrice_(prices.levelPrice),
      minCompensationCoef_(prices.minCompensationCoef),
      maxCompensationCoef_(prices.maxCompensationCoef),
      bet_(bet) {}

const std::vector<RewardData>& RadevoGameRewardManager::GetRewards() {
  if (!currentRewards_) {
    // Both bounds are rounded down before the draw, and the bet multiplies afterwards. With a
    // price of 1000, coefficients 0.25 and 0.5 and bet 2, the bounds are 250 and 500, and a draw
    // of 300 pays 600.
    const int32_t low = FloorToInt(double(minCompensationCoef_) * levelPrice_);
    const int32_t high = FloorToInt(double(maxCompensationCoef_) * levelPrice_);
    const int32_t coins = Platform::Random::Range(low, high) * bet_;
    currentRewards_ = std::vector<RewardData>{RewardData{RewardTypes::coins, coins, ""}};
  }
  return *currentRewards_;
}

bool RadevoGameRewardManager::ApplyRewards(const std::string& source) {
  if (applied_) return false;
  // Set before paying, so a call that comes back in during the payout grants nothing.
  applied_ = true;
  // A copy, because OnApplyRewardsComplete clears the cached list and then still walks the one it
  // was given.
  const std::vector<RewardData> rewards = GetRewards();
  for (const auto& r : rewards) {
    if (r.Count <= 0) continue;
    if (r.RewardType == RewardTypes::coins) {
      if (auto* ledger = accountantManager_.get()) ledger->ChangeAmountCoins(r.Count, source, true);
    } else if (auto* ledger = accountantManager_.get()) {
      ledger->ChangeFreeHelper(r.RewardType, r.Count, source);
    }
  }
  OnApplyRewardsComplete(rewards);
  return true;
}

void RadevoGameRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards) {
  currentRewards_.reset();
  for (const auto& r : rewards) {
    if (r.RewardType != RewardTypes::coins) continue;
    if (actionManager_)
      actionManager_->AddAction(
          std::make_shared<GameEventAction>(GameEventType::CollectGoldFromLevels, GameEventActionPayload{"", r.Count}));
    // One event is enough: just the first coin entry is reported.
    break;
  }
}

}  // namespace Tillbrook::Game

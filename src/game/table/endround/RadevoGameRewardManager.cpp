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
    : _accountantManager(accountantManager ? Platform::SceneObject::HandleOf(accountantManager)
                                           : Platform::Handle<AccountantManager>()),
      _actionManager(actionManager),
      _levelPrice(prices.levelPrice),
      _minCompensationCoef(prices.minCompensationCoef),
      _maxCompensationCoef(prices.maxCompensationCoef),
      _bet(bet) {}

const std::vector<RewardData>& RadevoGameRewardManager::GetRewards() {
  if (!_currentRewards) {
    const int32_t low = FloorToInt(double(_minCompensationCoef) * _levelPrice);
    const int32_t high = FloorToInt(double(_maxCompensationCoef) * _levelPrice);
    const int32_t coins = Platform::Random::Range(low, high) * _bet;
    _currentRewards = std::vector<RewardData>{RewardData{RewardTypes::coins, coins, ""}};
  }
  return *_currentRewards;
}

bool RadevoGameRewardManager::ApplyRewards(const std::string& source) {
  if (_applied) return false;
  _applied = true;
  const std::vector<RewardData> rewards = GetRewards();
  for (const auto& r : rewards) {
    if (r.Count <= 0) continue;
    if (r.RewardType == RewardTypes::coins) {
      if (auto* ledger = _accountantManager.get()) ledger->ChangeAmountCoins(r.Count, source, true);
    } else if (auto* ledger = _accountantManager.get()) {
      ledger->ChangeFreeHelper(r.RewardType, r.Count, source);
    }
  }
  OnApplyRewardsComplete(rewards);
  return true;
}

void RadevoGameRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards) {
  _currentRewards.reset();
  for (const auto& r : rewards) {
    if (r.RewardType != RewardTypes::coins) continue;
    if (_actionManager)
      _actionManager->AddAction(
          std::make_shared<GameEventAction>(GameEventType::CollectGoldFromLevels, GameEventActionPayload{"", r.Count}));
    break;
  }
}

}  // namespace Tillbrook::Game

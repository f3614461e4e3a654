/*
 * Gives each hard level the front outcome of a bag stored in the player's profile. UpdateBalance
 * peeks at the front through GetGameBalancer, writes it to the round and then removes it, so the
 * bag shrinks by one per round and is refilled on the next request after it runs out.
 */
#include "game/balance/strategies/HardRibbonBalancer.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "game/balance/strategies/BalanceLog.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

HardRibbonBalancer::HardRibbonBalancer(std::shared_ptr<const HardLevelsConfig> hardLevelsConfig)
    : hardLevelsConfig_(std::move(hardLevelsConfig)) {}

GameBalancers HardRibbonBalancer::GetGameBalancer(UserProfileData& profile) {
  auto& record = profile.HardLevelsData;
  if (!record) record = std::make_shared<Game::HardLevelsData>();
  if (record->Bag.empty() && hardLevelsConfig_) record->Bag = hardLevelsConfig_->GetBalancersList(profile.hardLevelsPlayed);
  // The outcome stays in the bag, so repeated calls return the same one until it is removed.
  return record->Bag.empty() ? GameBalancers::None : record->Bag.front();
}

void HardRibbonBalancer::RemoveGameBalancer(UserProfileData& profile, GameBalancers balancer) {
  auto& record = profile.HardLevelsData;
  if (!record) return;
  // Outcomes may repeat in the bag; one match is erased and later equal ones stay for other
  // rounds.
  auto it = std::find(record->Bag.begin(), record->Bag.end(), balancer);
  if (it == record->Bag.end()) return;
  record->Bag.erase(it);
  record->Notify();
}

void HardRibbonBalancer::UpdateBalance(GameSessionModel& model, const WinRateConfig& /*config*/, UserProfileData& profile) {
  const GameBalancers outcome = GetGameBalancer(profile);
  // None means that even a refill produced nothing, so there is nothing to remove either.
  if (outcome == GameBalancers::None) {
    Platform::Log::Error(BalanceLog::kArea, "the hard-level bag has no outcome to take; the round gets the plain deal");
    model.TypeOfBalancer = GameBalancers::Default;
    return;
  }
  model.TypeOfBalancer = outcome;
  RemoveGameBalancer(profile, outcome);
}

}  // namespace Tillbrook::Game

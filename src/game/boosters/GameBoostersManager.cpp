#include "game/boosters/GameBoostersManager.h"

#include <algorithm>

#include "data/UserProfileData.h"

namespace Tillbrook::Game {

GetBoosterEvent::GetBoosterEvent(const std::string& booster, int32_t amount, const std::string& from)
    : HACustomEvent("getBooster") {
  AddParams("type", Corvanta::Analytics::AnalyticsValue(booster));
  AddParams("amount", amount);
  AddParams("from", Corvanta::Analytics::AnalyticsValue(from));
}

std::vector<Corvanta::Core::Structure::IAppModule*> GameBoostersManager::dependencies() const {
  if (dataManager_) return {dataManager_};
  return {};
}

void GameBoostersManager::SetBoosterStatus(BoosterType booster, BoosterGameStatus status) {
  auto it = std::find_if(boostersInUse_.begin(), boostersInUse_.end(), [booster](const auto& e) { return e.first == booster; });
  const bool inUse = status == BoosterGameStatus::InUse || status == BoosterGameStatus::Infinite;
  if (inUse) {
    if (it == boostersInUse_.end())
      boostersInUse_.emplace_back(booster, status);
    else
      it->second = status;
  } else if (it != boostersInUse_.end()) {
    boostersInUse_.erase(it);
  }
  BoostersInUseChangeEvent.Invoke();
}

void GameBoostersManager::ClearSelection() {
  boostersInUse_.clear();
  BoostersInUseChangeEvent.Invoke();
}

void GameBoostersManager::ApplySelectedBoosters() {
  cachedBoostersForGameUse_.clear();
  for (const auto& [booster, status] : boostersInUse_) cachedBoostersForGameUse_.push_back(booster);
  if (boostersInUse_.empty()) return;
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return;
  auto& record = profile->GameBoostersData;
  if (!record) record = std::make_shared<Game::GameBoostersData>();
  for (const auto& [booster, status] : boostersInUse_) {
    if (UsedBooster* used = record->GetUsedBooster(booster))
      ++used->CountGames;
    else
      record->UsedBoosters.push_back(UsedBooster{booster, 1});
  }
  record->Notify();
}

bool GameBoostersManager::TryToSetupPendingProlongSessionReward(bool /*isCoinsEnough*/, RewardData& reward) {
  // The bonus draws from the configured booster box of the booster feature, which is not there
  // yet: no bonus.
  reward = RewardData{};
  return false;
}

void GameBoostersManager::SavePendingProlongSessionReward() {}

}  // namespace Tillbrook::Game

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
  if (_dataManager) return {_dataManager};
  return {};
}

void GameBoostersManager::SetBoosterStatus(BoosterType booster, BoosterGameStatus status) {
  auto it = std::find_if(_boostersInUse.begin(), _boostersInUse.end(), [booster](const auto& e) { return e.first == booster; });
  const bool inUse = status == BoosterGameStatus::InUse || status == BoosterGameStatus::Infinite;
  if (inUse) {
    if (it == _boostersInUse.end())
      _boostersInUse.emplace_back(booster, status);
    else
      it->second = status;
  } else if (it != _boostersInUse.end()) {
    _boostersInUse.erase(it);
  }
  BoostersInUseChangeEvent.Invoke();
}

void GameBoostersManager::ClearSelection() {
  _boostersInUse.clear();
  BoostersInUseChangeEvent.Invoke();
}

void GameBoostersManager::ApplySelectedBoosters() {
  _cachedBoostersForGameUse.clear();
  for (const auto& [booster, status] : _boostersInUse) _cachedBoostersForGameUse.push_back(booster);
  if (_boostersInUse.empty()) return;
  const auto profile = _profile ? _profile() : nullptr;
  if (!profile) return;
  auto& record = profile->GameBoostersData;
  if (!record) record = std::make_shared<Game::GameBoostersData>();
  for (const auto& [booster, status] : _boostersInUse) {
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

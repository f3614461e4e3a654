#include "game/boosters/GameBoostersManager.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersUtils.h"
#include "platform/engine/Log.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {

GetBoosterEvent::GetBoosterEvent(const std::string& booster, int32_t amount, const std::string& from)
    : HACustomEvent("getBooster") {
  AddParams("type", Corvanta::Analytics::AnalyticsValue(booster));
  AddParams("amount", amount);
  AddParams("from", Corvanta::Analytics::AnalyticsValue(from));
}

void GameBoostersManager::SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ =
      analytics ? Platform::SceneObject::HandleOf(analytics) : Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>();
}

bool GameBoostersManager::IsRewardBoosterAmount(RewardTypes type) {
  return type == RewardTypes::boosterTornadoAmount || type == RewardTypes::boosterWildCardsAmount ||
         type == RewardTypes::boosterExtraCardsAmount;
}

bool GameBoostersManager::IsRewardBoosterTime(RewardTypes type) {
  return type == RewardTypes::boosterTornadoTime || type == RewardTypes::boosterWildCardsTime ||
         type == RewardTypes::boosterExtraCardsTime;
}

bool GameBoostersManager::IsRewardBooster(RewardTypes type) { return IsRewardBoosterAmount(type) || IsRewardBoosterTime(type); }

const GameBoosterProfile* GameBoostersManager::TryGetBoosterProfile(BoosterType booster) const {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile || !profile->GameBoostersData) return nullptr;
  for (const auto& stock : profile->GameBoostersData->BoosterProfiles)
    if (stock.BoosterType == booster) return &stock;
  return nullptr;
}

void GameBoostersManager::AddBooster(const GameBoosterProfile& added, bool notify) {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) {
    Platform::Log::Error("GameBoostersManager:", "no player profile; a booster was not added to the stock");
    return;
  }
  auto& record = profile->GameBoostersData;
  if (!record) record = std::make_shared<Game::GameBoostersData>();
  auto& samples = record->SampleBoosters;
  if (std::find(samples.begin(), samples.end(), added.BoosterType) == samples.end()) samples.push_back(added.BoosterType);
  const int64_t now = TimeManager::NowInSeconds();
  auto& stock = record->BoosterProfiles;
  auto it = std::find_if(stock.begin(), stock.end(), [&](const auto& s) { return s.BoosterType == added.BoosterType; });
  const bool wasInfinite = it != stock.end() && now < it->InfiniteTimestamp;
  if (it == stock.end()) {
    stock.push_back(added);
  } else {
    it->Amount = static_cast<int32_t>(std::clamp<int64_t>(int64_t(it->Amount) + added.Amount, INT32_MIN, INT32_MAX));
    it->ReachTimestamp = std::max(it->ReachTimestamp, added.ReachTimestamp);
    if (added.InfiniteTimestamp >= 1)
      it->InfiniteTimestamp = std::max(it->InfiniteTimestamp, now) + std::max<int64_t>(0, added.InfiniteTimestamp - now);
  }
  if (added.InfiniteTimestamp > now) {
    auto& awaiting = record->AwaitingForStart;
    if (!wasInfinite && std::find(awaiting.begin(), awaiting.end(), added.BoosterType) == awaiting.end())
      awaiting.push_back(added.BoosterType);
    // A running period keeps the booster selected for the next level.
    SetBoosterStatus(added.BoosterType, BoosterGameStatus::Infinite);
  }
  record->Notify();
  if (notify) OnBoosterAdded.Invoke(added);
}

GameBoosterProfile GameBoostersManager::AddBoosterFromReward(const RewardData& reward, const std::string& from, bool notify) {
  GameBoosterProfile added;
  if (!IsRewardBooster(reward.RewardType)) {
    Platform::Log::Error("GameBoostersManager:",
                         "reward type " + std::string(RewardTypeName(reward.RewardType)) + " carries no booster; nothing added");
    return added;
  }
  added.BoosterType = GameBoostersUtils::GetBoosterTypeByRewardType(reward.RewardType);
  if (IsRewardBoosterAmount(reward.RewardType)) {
    added.Amount = reward.Count;
  } else {
    const int64_t now = TimeManager::NowInSeconds();
    added.InfiniteTimestamp = now + int64_t(reward.Count) * 60;
    added.ReachTimestamp = now;
    added.IsSelected = true;
  }
  AddBooster(added, notify);
  if (auto* analytics = analytics_.get())
    analytics->Send(GetBoosterEvent(std::string(RewardTypeName(reward.RewardType)), reward.Count, from));
  return added;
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

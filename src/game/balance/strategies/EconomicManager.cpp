#include "game/balance/strategies/EconomicManager.h"

#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

}  // namespace

EconomicManager::EconomicManager() = default;
EconomicManager::~EconomicManager() = default;

void EconomicManager::SetDependencies(Corvanta::Core::Structure::IAppModule* resourceManager, DataManager* dataManager,
                                      GameResourceManager* gameResourceManager,
                                      Corvanta::Core::Structure::IAppModule* marketManager) {
  _resourceManager = resourceManager;
  _dataManager = dataManager;
  _gameResourceManager = gameResourceManager;
  _marketManager = marketManager;
}

std::vector<Corvanta::Core::Structure::IAppModule*> EconomicManager::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> out;
  for (Corvanta::Core::Structure::IAppModule* m :
       {_resourceManager, static_cast<Corvanta::Core::Structure::IAppModule*>(_dataManager),
        static_cast<Corvanta::Core::Structure::IAppModule*>(_gameResourceManager), _marketManager})
    if (m) out.push_back(m);
  return out;
}

void EconomicManager::MarkStarted() { _startedAtMs = TimeManager::Now(); }

double EconomicManager::SecondsFromPlaySessionStart() const {
  if (_services.secondsFromPlaySessionStart) return _services.secondsFromPlaySessionStart();
  return static_cast<double>((TimeManager::Now() - _startedAtMs) / 1000);
}

std::shared_ptr<UserProfileData> EconomicManager::GetProfile() const {
  if (_profileSource) return _profileSource();
  return _dataManager ? _dataManager->Profile() : nullptr;
}

int32_t EconomicManager::GetAmountOfCompletedLevels() const {
  if (_services.completedLevels) return _services.completedLevels();
  const auto profile = GetProfile();
  return profile ? profile->CompleteLevelsAmount() : 0;
}

bool EconomicManager::IsPredictedGameResultAvailable(const GameSessionModel& model) const {
  return !(model.LevelModel && model.LevelModel->IsLearningLevel);
}

void EconomicManager::SaveGameResult(const GameResult& /*result*/) {}

void EconomicManager::UpdateBalance(GameSessionModel& /*model*/, int32_t /*priceOfLevel*/) {}

void EconomicManager::SaveNewNumberAttemptToWin(GameSessionModel& model) {
  const auto profile = GetProfile();
  if (!profile) return;
  if (GetAmountOfCompletedLevels() >= model.globalLevelId) return;
  const int32_t attempts = profile->GetCurrentNumberAttemptToWinForLevel(model.globalLevelId);
  profile->SaveNewNumberAttemptToWinForLevel(model.globalLevelId, attempts + 1);
  if (IsPredictedGameResultAvailable(model)) profile->AddLastGamePrediction(model.TypeOfBalancer);
}

void EconomicManager::GameWasStarted(const std::shared_ptr<GameSessionModel>& gameSessionModel) {
  lastStartedGame = gameSessionModel;
  if (_dataManager) _dataManager->SaveLastLevelPlayedDay();
  if (const auto profile = GetProfile()) ++profile->LevelsPlayedInCurrentDayInterval;  // saved with the next save
  if (gameSessionModel) SaveNewNumberAttemptToWin(*gameSessionModel);
}

void EconomicManager::RefreshHistoryOfLimitForEarnCoins() {
  const auto profile = GetProfile();
  if (!profile) return;
  const int32_t span = _services.utcTimeSpanSeconds ? _services.utcTimeSpanSeconds() : 0;
  const int64_t now = TimeManager::NowInTicks() + static_cast<int64_t>(span) * kTicksPerSecond;
  if (now < profile->GetLastEarnCoinsPerDay().lastDay + kTicksPerDay) return;
  LastEarnCoinsPerDay fresh;
  fresh.lastDay = now - now % kTicksPerDay;
  fresh.coins = 0;
  fresh.SetPriceOfLevel(profile->PriceOfLastOpenedLevel());
  profile->SetLastEarnCoinsPerDay(fresh);
}

}  // namespace Tillbrook::Game

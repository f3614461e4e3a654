/*
 * Keeps the player's profile up to date as rounds start and days change, and supplies derived
 * balancers with the profile, level count and session time. Functions set in EconomicServices or
 * as the profile source take precedence over the modules. GameWasStarted leads to
 * SaveNewNumberAttemptToWin, while RefreshHistoryOfLimitForEarnCoins works on its own.
 */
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
  resourceManager_ = resourceManager;
  dataManager_ = dataManager;
  gameResourceManager_ = gameResourceManager;
  marketManager_ = marketManager;
}

std::vector<Corvanta::Core::Structure::IAppModule*> EconomicManager::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> out;
  // The casts give the list one element type; unset modules are dropped, so callers get no null
  // entries.
  for (Corvanta::Core::Structure::IAppModule* m :
       {resourceManager_, static_cast<Corvanta::Core::Structure::IAppModule*>(dataManager_),
        static_cast<Corvanta::Core::Structure::IAppModule*>(gameResourceManager_), marketManager_})
    if (m) out.push_back(m);
  return out;
}

void EconomicManager::MarkStarted() { startedAtMs_ = TimeManager::Now(); }

double EconomicManager::SecondsFromPlaySessionStart() const {
  if (services_.secondsFromPlaySessionStart) return services_.secondsFromPlaySessionStart();
  // The division is done on integers before the cast, so 1999 ms counts as 1 second. MarkStarted
  // must have run, or the time counts from clock zero.
  return static_cast<double>((TimeManager::Now() - startedAtMs_) / 1000);
}

std::shared_ptr<UserProfileData> EconomicManager::GetProfile() const {
  if (profileSource_) return profileSource_();
  return dataManager_ ? dataManager_->Profile() : nullptr;
}

int32_t EconomicManager::GetAmountOfCompletedLevels() const {
  if (services_.completedLevels) return services_.completedLevels();
  const auto profile = GetProfile();
  return profile ? profile->CompleteLevelsAmount() : 0;
}

// A session without a LevelModel counts as available; only a known learning level is refused.
bool EconomicManager::IsPredictedGameResultAvailable(const GameSessionModel& model) const {
  return !(model.LevelModel && model.LevelModel->IsLearningLevel);
}

void EconomicManager::SaveGameResult(const GameResult& /*result*/) {}

void EconomicManager::UpdateBalance(GameSessionModel& /*model*/, int32_t /*priceOfLevel*/) {}

void EconomicManager::SaveNewNumberAttemptToWin(GameSessionModel& model) {
  const auto profile = GetProfile();
  if (!profile) return;
  // Replays are not counted: with 7 completed levels, level 7 returns here and level 8 gets one
  // more attempt.
  if (GetAmountOfCompletedLevels() >= model.globalLevelId) return;
  const int32_t attempts = profile->GetCurrentNumberAttemptToWinForLevel(model.globalLevelId);
  profile->SaveNewNumberAttemptToWinForLevel(model.globalLevelId, attempts + 1);
  if (IsPredictedGameResultAvailable(model)) profile->AddLastGamePrediction(model.TypeOfBalancer);
}

void EconomicManager::GameWasStarted(const std::shared_ptr<GameSessionModel>& gameSessionModel) {
  lastStartedGame = gameSessionModel;
  if (dataManager_) dataManager_->SaveLastLevelPlayedDay();
  if (const auto profile = GetProfile()) ++profile->LevelsPlayedInCurrentDayInterval;  // saved with the next save
  if (gameSessionModel) SaveNewNumberAttemptToWin(*gameSessionModel);
}

void EconomicManager::RefreshHistoryOfLimitForEarnCoins() {
  const auto profile = GetProfile();
  if (!profile) return;
  const int32_t span = services_.utcTimeSpanSeconds ? services_.utcTimeSpanSeconds() : 0;
  const int64_t now = TimeManager::NowInTicks() + static_cast<int64_t>(span) * kTicksPerSecond;
  // The stored lastDay is the start of a day, so a record made at 09:00 is replaced from the next
  // midnight on, not 24 hours after it was made.
  if (now < profile->GetLastEarnCoinsPerDay().lastDay + kTicksPerDay) return;
  LastEarnCoinsPerDay fresh;
  // Cutting off the time of day keeps that rule true for the next call; storing `now` itself would
  // push the change of day later with each refresh.
  fresh.lastDay = now - now % kTicksPerDay;
  fresh.coins = 0;
  fresh.SetPriceOfLevel(profile->PriceOfLastOpenedLevel());
  profile->SetLastEarnCoinsPerDay(fresh);
}

}  // namespace Tillbrook::Game

/*
 * Chooses the predicted outcome of a round and books its result afterwards. Init gathers the
 * configurations and builds one strategy per kind of level, so it has to run before UpdateBalance.
 * UpdateBalance takes a forced outcome, or asks the matching strategy under a lock and may then
 * replace its answer for early players short of coins. SaveGameResult updates the profile's recent
 * games and streaks.
 */
#include "game/balance/strategies/RadevoEconomicManager.h"

#include "data/UserProfileData.h"
#include "game/balance/GameBalancersName.h"
#include "game/balance/strategies/BalanceLog.h"
#include "game/balance/strategies/HardRibbonBalancer.h"
#include "game/balance/strategies/RibbonBalancer.h"
#include "game/balance/strategies/TutorialBalancer.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {

std::string Name(GameBalancers b) { return std::string(GameBalancersName(b)); }

std::string Flag(bool b) { return b ? "True" : "False"; }

}  // namespace

RadevoEconomicManager::RadevoEconomicManager() = default;
RadevoEconomicManager::~RadevoEconomicManager() = default;

// Once this was called, Init no longer asks the factory, even for a configuration given as null.
// Init must follow, because it replaces nulls with defaults and hands these pointers to the
// strategies it builds.
void RadevoEconomicManager::SetConfigs(std::shared_ptr<GladesBalanceConfig> glades, std::shared_ptr<RibbonStrategyConfig> ribbon,
                                       std::shared_ptr<HardLevelsConfig> hard) {
  gladesConfig_ = std::move(glades);
  ribbonStrategyConfig_ = std::move(ribbon);
  hardLevelsConfig_ = std::move(hard);
  configsGiven_ = true;
}

void RadevoEconomicManager::SetStrategyMaker(Strategy key, StrategyMaker maker) { extraStrategies_[key] = std::move(maker); }

template <class T>
std::shared_ptr<T> RadevoEconomicManager::FetchConfig() const {
  std::shared_ptr<T> config;
  if (gameResourceManager_ && gameResourceManager_->gameConfigsFactory)
    config = gameResourceManager_->gameConfigsFactory->GetConfig<T>();
  // A missing manager, factory or configuration ends in a default instance, so callers get a
  // non-null pointer.
  return config ? config : std::make_shared<T>();
}

Platform::Routine RadevoEconomicManager::Init() {
  // The strategies hold the configurations they were built with, so a repeated start-up discards
  // them and builds new ones.
  if (IsInitialized()) strategies_.clear();
  if (!configsGiven_) {
    gladesConfig_ = FetchConfig<GladesBalanceConfig>();
    ribbonStrategyConfig_ = FetchConfig<RibbonStrategyConfig>();
    hardLevelsConfig_ = FetchConfig<HardLevelsConfig>();
  }
  if (!gladesConfig_) gladesConfig_ = std::make_shared<GladesBalanceConfig>();
  if (!ribbonStrategyConfig_) ribbonStrategyConfig_ = std::make_shared<RibbonStrategyConfig>();
  if (!hardLevelsConfig_) hardLevelsConfig_ = std::make_shared<HardLevelsConfig>();
  if (!ribbonStrategyConfig_->HasUsableBoxes())
    Platform::Log::Error(BalanceLog::kArea, "RibbonStrategyConfig has no usable box; regular levels get the plain deal");

  auto add = [this](Strategy key, std::shared_ptr<BalanceStrategies::BaseBalancer> strategy) {
    strategy->Init(dataManager_, gladesConfig_);
    strategies_[key] = std::move(strategy);
  };
  add(Strategy::Tutorial, std::make_shared<BalanceStrategies::TutorialBalancer>());
  add(Strategy::Ribbon, std::make_shared<BalanceStrategies::RibbonBalancer>(ribbonStrategyConfig_));
  add(Strategy::HardRibbon, std::make_shared<HardRibbonBalancer>(hardLevelsConfig_));
  // Makers run after the built-in strategies, so one registered under the same key replaces the
  // built-in. A maker that returns null leaves the existing entry in place. BaseBalancer::Init is
  // not called on these, so the maker must supply what they need.
  for (const auto& [key, maker] : extraStrategies_)
    if (maker)
      if (auto strategy = maker()) strategies_[key] = std::move(strategy);

  profile_ = GetProfile();
  // A repeated Init on the same manager skips this part and only rebuilds the configurations,
  // strategies and profile pointer.
  if (!ranOnce_) {
    ranOnce_ = true;
    MarkStarted();
    RefreshHistoryOfLimitForEarnCoins();
  }
  SetIsInitialized(true);
  return {};
}

BalanceStrategies::IBalanceStrategy* RadevoEconomicManager::GetBalancer(const GameSessionModel& model) const {
  Strategy key = Strategy::Ribbon;
  // This test comes first, so a duel or hard level without an available prediction also goes to
  // the tutorial strategy.
  if (!IsPredictedGameResultAvailable(model))
    key = Strategy::Tutorial;
  else if (model.GameType == GameType::PvP)
    key = Strategy::PvpRibbon;
  else if (model.GameType == GameType::Hard)
    key = Strategy::HardRibbon;
  const auto it = strategies_.find(key);
  // PvpRibbon has no built-in strategy: a duel gets nullptr here unless a maker supplied one, and
  // the round then keeps the default outcome.
  return it == strategies_.end() ? nullptr : it->second.get();
}

GamePredictionLock RadevoEconomicManager::GetGamePredictionLocker(const GameSessionModel& sessionModel) const {
  // A lock already set on the round wins over the profile's coins and helpers.
  if (sessionModel.PredictionLocker != GamePredictionLock::None) return sessionModel.PredictionLocker;
  const auto profile = GetProfile();
  if (!profile) return GamePredictionLock::None;
  const RibbonStrategyConfig& config = *ribbonStrategyConfig_;
  const auto* helpers = profile->FreeHelpers.get();
  const int32_t freeLevels = helpers ? helpers->GetCountByType(RewardTypes::freeLevels) : 0;
  const int32_t freeExtraCards = helpers ? helpers->GetCountByType(RewardTypes::freeExtraCards) : 0;
  const int32_t freeWildCard = helpers ? helpers->GetCountByType(RewardTypes::freeWildCard) : 0;
  BalanceLog::Diagnostic([&] {
    const std::string helperThreshold = std::to_string(config.minFreeHelperAmountToLockVictory);
    return "Victory locker cond. Glade id " + std::to_string(profile->CurrentGladeId()) + " (" +
           std::to_string(config.startFromGlade) + ") Coins " + std::to_string(profile->Coins()) + "(" +
           std::to_string(config.minCoinAmountToLockVictory) + ") freeLevels " + std::to_string(freeLevels) + " (" +
           helperThreshold + ") freeExtraCards " + std::to_string(freeExtraCards) + " (" + helperThreshold + ") freeWildCard " +
           std::to_string(freeWildCard) + " (" + helperThreshold + ")";
  });
  if (profile->CurrentGladeId() < config.startFromGlade) return GamePredictionLock::None;
  const int32_t threshold = config.minFreeHelperAmountToLockVictory;
  // One condition is enough, and the comparisons are strict: with a helper threshold of 3, three
  // free wild cards do not lock victory, while four do.
  if (profile->Coins() > config.minCoinAmountToLockVictory || freeLevels > threshold || freeExtraCards > threshold ||
      freeWildCard > threshold)
    return GamePredictionLock::LockVictory;
  return GamePredictionLock::None;
}

bool RadevoEconomicManager::IsDefeatLocked(const GameSessionModel& model, int32_t levelPrice) const {
  const auto profile = GetProfile();
  if (!profile) return false;
  const RadevoPrices prices =
      services_.pricesByGlade ? services_.pricesByGlade(model.gladeId) : gladesConfig_->GetPricesByGlade(model.gladeId);
  const int64_t extraCardsPrice = prices.FirstExtraCardsStep();
  // The balance after levelPrice is taken off, in 64 bits; it may be negative.
  const int64_t left = static_cast<int64_t>(profile->Coins()) - levelPrice;
  const double minutes = SecondsFromPlaySessionStart() / 60.0;
  const bool firstMinute = minutes < 1;
  // The first minute counts in every play session, the first hour only in session 1.
  const bool firstHour = minutes < 60 && PlaySessionIndex() == 1;
  const bool first15Games = profile->PlayedLevelsAmount() < 15;
  const bool early = first15Games || firstHour || firstMinute;
  // Without a level model or prices the threshold is 0, so only a negative balance falls below it.
  const int64_t levelThreshold =
      2 * static_cast<int64_t>(model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0);
  // Being early is required, then either shortage is enough. With 500 coins and a levelPrice of
  // 200, 300 are left: a first extra-cards step of 400 makes this true, and so does a PriceOfLevel
  // of 160, doubled to 320.
  const bool result = early && (left < extraCardsPrice || left < levelThreshold);
  BalanceLog::Diagnostic([&] {
    return std::string(result ? "Defeat locker IS ACTIVATED cond. " : "Defeat locker IS NOT ACTIVATED cond. ") + "fistMinute " +
           Flag(firstMinute) + ", firstHour " + Flag(firstHour) + ", first15Games " + Flag(first15Games) + ", userCoins " +
           std::to_string(left) + " and threshold level price " + std::to_string(levelThreshold) + ", userCoins " +
           std::to_string(left) + " and threshold AddCards price " + std::to_string(extraCardsPrice);
  });
  return result;
}

void RadevoEconomicManager::UpdateBalance(GameSessionModel& model, int32_t priceOfLevel) {
  // Set before anything else, so each path that finds no outcome leaves the plain deal.
  model.TypeOfBalancer = GameBalancers::Default;
  const auto profile = GetProfile();
  if (!profile) {
    Platform::Log::Error(BalanceLog::kArea, "no player profile; the round gets the plain deal");
    return;
  }
  if (profile->ForcedBalancerForNextGame() != GameBalancers::None) {
    model.TypeOfBalancer = profile->ForcedBalancerForNextGame();
    // Cleared only after it was copied to the round, so it serves one round. This branch skips the
    // strategy, the lock and the deficit test.
    profile->SetForcedBalancerForNextGame(GameBalancers::None);
    model.isForcesBalancer = true;
    BalanceLog::Diagnostic([&] { return "FORCED TO " + Name(model.TypeOfBalancer); });
  } else {
    const GamePredictionLock lock = GetGamePredictionLocker(model);
    if (auto* strategy = GetBalancer(model)) {
      // The strategy object is reused between rounds and remembers its lock, so the lock is set
      // anew before each update, even when it is None.
      strategy->SetPredictionLock(lock);
      strategy->UpdateBalance(model, gladesConfig_->GetWinRateConfigByGlade(profile->CurrentGladeId()), *profile);
    } else {
      Platform::Log::Error(BalanceLog::kArea, "no balance strategy for this kind of level; the round gets the plain deal");
    }
    const bool deficitTest = Cohort(kDeficit) > 1 || Cohort(kDeficitRelaunch) > 1;
    // This runs after the strategy and overrides its answer. With exactly one completed level the
    // close victory is given even under a victory lock; otherwise that lock rules it out and
    // IsDefeatLocked must hold.
    if (deficitTest &&
        (GetAmountOfCompletedLevels() == 1 || (lock != GamePredictionLock::LockVictory && IsDefeatLocked(model, priceOfLevel)))) {
      model.TypeOfBalancer = GameBalancers::VictoryWith1Or2Cards;
      model.isForcesBalancer = true;
    }
  }
  BalanceLog::Diagnostic([&] { return "FINAL PREDICTION IS " + Name(model.TypeOfBalancer); });
}

void RadevoEconomicManager::SaveGameResult(const GameResult& result) {
  const auto profile = GetProfile();
  if (!profile) return;
  std::vector<GameResult> games;
  if (profile->ThreeLastGames()) {
    games = *profile->ThreeLastGames();
  } else {
    // A profile without a history starts from two victories and a defeat; after the first booked
    // result it holds victory, defeat and that result.
    games = {GameResult(GameResultTypes::VICTORY, GameType::Regular, GameResultReasonTypes::NONE, 4, false),
             GameResult(GameResultTypes::VICTORY, GameType::Regular, GameResultReasonTypes::NONE, 5, false),
             GameResult(GameResultTypes::DEFEAT, GameType::Regular, GameResultReasonTypes::NONE, 6, false)};
  }
  // The oldest game is at the front. A list of three stays at three; a stored list of five drops
  // one, gains one and is then trimmed to the newest three.
  if (!games.empty()) games.erase(games.begin());
  games.push_back(result);
  while (games.size() > 3) games.erase(games.begin());
  profile->SetThreeLastGames(std::move(games));
  // Only a level above the completed count is recorded: with 7 completed, level 8 is saved and a
  // replay of level 7 is not. The count must therefore not include this level yet.
  if (GetAmountOfCompletedLevels() < result.globalLevelId) profile->SaveLastPredictedGameResult(result.result);
  // One streak grows and the other returns to 0. Any result that is not a pure victory counts
  // towards the defeat streak.
  if (GameResult::IsPureVictory(result.result)) {
    profile->SetVictoryStreak(profile->VictoryStreak() + 1);
    profile->SetDefeatStreak(0);
  } else {
    profile->SetVictoryStreak(0);
    profile->SetDefeatStreak(profile->DefeatStreak() + 1);
  }
}

}  // namespace Tillbrook::Game

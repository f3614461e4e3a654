#pragma once
// The balance module of this game: before every round it chooses the predicted outcome. In order:
// an outcome forced for the next round by another feature (used once and cleared); otherwise the
// outcome of the strategy of the kind of level (learning, regular, duel, hard), under a prediction
// lock that keeps well-off players from a victory; last, in the test groups of the "deficit" split
// tests, a close victory for early players who could not afford a loss.
//
// It also books round results in the profile (the last three games, the streak counters).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/balance/strategies/EconomicManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/balance/strategies/HardLevelsConfig.h"
#include "game/balance/strategies/IBalanceStrategy.h"
#include "game/balance/strategies/RibbonStrategyConfig.h"

namespace Tillbrook::Game {

class RadevoEconomicManager : public EconomicManager {
 public:
  enum class Strategy : int32_t { GoldCurve = 0, Tutorial = 1, Ribbon = 2, Default = 3, PvpRibbon = 4, HardRibbon = 5 };
  using StrategyMaker = std::function<std::shared_ptr<BalanceStrategies::IBalanceStrategy>()>;

  static constexpr const char* kDeficit = "deficit";
  static constexpr const char* kDeficitRelaunch = "deficit_relaunch";

  RadevoEconomicManager();
  ~RadevoEconomicManager() override;

  // The configurations to use instead of the configuration factory's (tools, tests); each may be
  // none, which means a default instance.
  void SetConfigs(std::shared_ptr<GladesBalanceConfig> glades, std::shared_ptr<RibbonStrategyConfig> ribbon,
                  std::shared_ptr<HardLevelsConfig> hard);
  // A strategy another subsystem supplies (the duel's bag for PvpRibbon); made again at every Init.
  void SetStrategyMaker(Strategy key, StrategyMaker maker);

  // Start-up, in one step; it runs again when a map chapter was loaded.
  Platform::Routine Init() override;

  void UpdateBalance(GameSessionModel& model, int32_t priceOfLevel) override;
  void SaveGameResult(const GameResult& result) override;

  // The strategy of the kind of level; none when that strategy is not registered.
  BalanceStrategies::IBalanceStrategy* GetBalancer(const GameSessionModel& model) const;
  GamePredictionLock GetGamePredictionLocker(const GameSessionModel& sessionModel) const;
  // Whether an early player could not afford to lose this round.
  bool IsDefeatLocked(const GameSessionModel& model, int32_t levelPrice) const;

  const std::shared_ptr<GladesBalanceConfig>& gladesConfig() const { return gladesConfig_; }
  const std::shared_ptr<RibbonStrategyConfig>& ribbonStrategyConfig() const { return ribbonStrategyConfig_; }
  const std::shared_ptr<HardLevelsConfig>& hardLevelsConfig() const { return hardLevelsConfig_; }

  std::string ClassName() const override { return "RadevoEconomicManager"; }

 private:
  template <class T>
  std::shared_ptr<T> FetchConfig() const;

  std::shared_ptr<GladesBalanceConfig> gladesConfig_;
  std::shared_ptr<RibbonStrategyConfig> ribbonStrategyConfig_;
  std::shared_ptr<HardLevelsConfig> hardLevelsConfig_;
  std::shared_ptr<UserProfileData> profile_;
  std::map<Strategy, std::shared_ptr<BalanceStrategies::IBalanceStrategy>> strategies_;
  std::map<Strategy, StrategyMaker> extraStrategies_;
  bool configsGiven_ = false;
  bool ranOnce_ = false;
};

}  // namespace Tillbrook::Game

#pragma once
// What things cost in coins and how large coin rewards are at the player's progress. Early in the
// game every price comes from the per-glade table; once the table's level price reaches the base
// value (recorded once in the profile) the level price grows from the base by a fixed raise per run
// of completed levels, and the harvest by its own steps. Once the level price is above the base,
// configured coin rewards scale with the ratio of the level price to the base, and helper and
// booster prices become fixed multiples of the level price.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/BoosterTypes.h"
#include "economy/ProgressivePriceCounter.h"
#include "economy/prices/CoinPricesConfig.h"
#include "economy/prices/PiggyBankConfig.h"
#include "game/balance/strategies/GladesBalanceConfig.h"

namespace Tillbrook::Game {

class GameResourceManager;
class UserProfileData;

class CoinPricesRewardsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;
  static constexpr int32_t kUnlistedBoosterPrice = 9999;

  // Wiring: the module that serves the configurations (the only dependency), the profile.
  void SetGameResourceManager(GameResourceManager* resources) { resources_ = resources; }
  void SetProfileSource(ProfileSource source) { profile_ = std::move(source); }
  // The configurations to use instead of the configuration factory's (tools, tests).
  void SetConfigs(std::shared_ptr<const GladesBalanceConfig> glades, std::shared_ptr<const CoinPricesConfig> prices);

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  // The coin price of one round now (at bet 1).
  int32_t GetLevelPrice();
  // max(level price / base, 1).
  double CurrentRewardCoefficient();
  // A configured coin reward scaled to the player's price level (unchanged while the coefficient
  // is at most 1).
  int32_t GetCoinReward(int32_t configuredCoins);
  // The glade's prices, the id clamped to the configured glades.
  RadevoPrices GetPricesByGlade(int32_t gladeId) const;
  BoosterPriceList GetBoosterPricesByGlade(int32_t gladeId) const;
  RadevoPrices GetCurrentPrices() const;
  BoosterPriceList GetCurrentBoosterPricesByGlade() const;
  // The price of the n-th use (n from 1) of a helper in a round, before the bet.
  int32_t GetUndoPrice(int32_t use);
  int32_t GetAddCardsPrice(int32_t use);
  int32_t GetWildCardPrice(int32_t use);
  // The price source of the round's helper counters: the three helper prices above, the use counted
  // from 1 (any other kind, or once the module is gone: the counter's own setting).
  static HelperPriceSource HelperPricesOf(CoinPricesRewardsManager* module);
  // The price of a pre-level booster.
  int32_t GetBoosterPrice(BoosterType booster);
  // The coins of a harvest now.
  int32_t GetHarvestCoinsAmount();
  // The piggy bank's amounts now: the configuration's for the jar's purchases while the level price
  // has not outgrown its base, else multiples of the level price.
  PiggyBankValues GetPiggyBankValues(const PiggyBankConfig& config, int32_t purchases);
  PiggyBankValues GetPiggyBankValues();

  // step x round(value / step), halves to even; step x ceiling(value / step). A step below 1
  // leaves the value as it is (rounded to whole coins).
  static int32_t RoundTo(double value, int32_t step);
  static int32_t CeilTo(double value, int32_t step);
  // The rounding step of a scaled amount: the value of the first entry whose key is at least the
  // amount, else the first entry's.
  int32_t CurrentRounder(double amount) const;

  const CoinPricesConfig& Config() const;
  std::string ClassName() const override { return "CoinPricesRewardsManager"; }

 private:
  void EnsureConfigs() const;
  // Records the threshold once, when the current glade's table price first reaches the base.
  void CheckThreshold(UserProfileData& profile, int32_t gladeId) const;
  int32_t GetHelperPrice(const std::vector<double>& multipliers, const ProgressivePrice& tablePrice, int32_t use);
  // The base plus one raise per run of completed levels since the threshold.
  static int64_t Raised(int64_t base, int32_t raise, const std::vector<int32_t>& steps, int64_t levels);

  mutable std::shared_ptr<const GladesBalanceConfig> gladesConfig_;
  mutable std::shared_ptr<const CoinPricesConfig> config_;
  GameResourceManager* resources_ = nullptr;
  ProfileSource profile_;
};

}  // namespace Tillbrook::Game

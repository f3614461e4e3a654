#pragma once
// What things cost in coins at the player's progress, as far as the level start needs it: the price
// of a round and the coin prices of a glade. Early in the game the level price is the glade table's;
// once the table's price reaches the base value (recorded once in the profile) it grows from the
// base by a fixed raise per run of completed levels.
//
// The reward scaling, the helper, booster, harvest and piggy-bank amounts join with the economy.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "economy/prices/CoinPricesConfig.h"
#include "game/balance/strategies/GladesBalanceConfig.h"

namespace Tillbrook::Game {

class GameResourceManager;
class UserProfileData;

class CoinPricesRewardsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;

  // Wiring: the module that serves the configurations (the only dependency), the profile.
  void SetGameResourceManager(GameResourceManager* resources) { resources_ = resources; }
  void SetProfileSource(ProfileSource source) { profile_ = std::move(source); }
  // The configurations to use instead of the configuration factory's (tools, tests).
  void SetConfigs(std::shared_ptr<const GladesBalanceConfig> glades, std::shared_ptr<const CoinPricesConfig> prices);

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  // The coin price of one round now (at bet 1).
  int32_t GetLevelPrice();
  // The glade's prices, the id clamped to the configured glades.
  RadevoPrices GetPricesByGlade(int32_t gladeId) const;
  RadevoPrices GetCurrentPrices() const;

  std::string ClassName() const override { return "CoinPricesRewardsManager"; }

 private:
  void EnsureConfigs() const;
  mutable std::shared_ptr<const GladesBalanceConfig> gladesConfig_;
  mutable std::shared_ptr<const CoinPricesConfig> config_;
  GameResourceManager* resources_ = nullptr;
  ProfileSource profile_;
};

}  // namespace Tillbrook::Game

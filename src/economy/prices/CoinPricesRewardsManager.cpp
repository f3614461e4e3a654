#include "economy/prices/CoinPricesRewardsManager.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CoinPricesConfig)

void CoinPricesConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CoinPricesConfig>& c) {
  c.AtLeast("PriceBaseValue", &CoinPricesConfig::PriceBaseValue, 1);
  c.AtLeast("PriceRaise", &CoinPricesConfig::PriceRaise, 0);
  // A step of 0 would never move the price on (and never end the walk).
  c.That(
      "StepsToRaisePrice", &CoinPricesConfig::StepsToRaisePrice,
      [](const std::vector<int32_t>& steps) { return std::all_of(steps.begin(), steps.end(), [](int32_t s) { return s >= 1; }); },
      "must hold steps of at least 1");
}

void CoinPricesRewardsManager::SetConfigs(std::shared_ptr<const GladesBalanceConfig> glades,
                                          std::shared_ptr<const CoinPricesConfig> prices) {
  gladesConfig_ = std::move(glades);
  config_ = std::move(prices);
}

std::vector<Corvanta::Core::Structure::IAppModule*> CoinPricesRewardsManager::dependencies() const {
  if (resources_) return {static_cast<Corvanta::Core::Structure::IAppModule*>(resources_)};
  return {};
}

void CoinPricesRewardsManager::EnsureConfigs() const {
  auto* factory = resources_ ? resources_->gameConfigsFactory.get() : nullptr;
  if (!gladesConfig_) {
    if (factory) gladesConfig_ = factory->GetConfig<GladesBalanceConfig>();
    if (!gladesConfig_) gladesConfig_ = std::make_shared<GladesBalanceConfig>();
  }
  if (!config_) {
    if (factory) config_ = factory->GetConfig<CoinPricesConfig>();
    if (!config_) config_ = std::make_shared<CoinPricesConfig>();
  }
}

Platform::Routine CoinPricesRewardsManager::Init() {
  EnsureConfigs();
  SetIsInitialized(true);
  return {};
}

RadevoPrices CoinPricesRewardsManager::GetPricesByGlade(int32_t gladeId) const {
  EnsureConfigs();
  const GladeBalanceData* glade = gladesConfig_->GetGlade(gladeId);
  return glade ? glade->Prices : RadevoPrices{};
}

RadevoPrices CoinPricesRewardsManager::GetCurrentPrices() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return GetPricesByGlade(profile ? profile->CurrentGladeId() : 1);
}

int32_t CoinPricesRewardsManager::GetLevelPrice() {
  EnsureConfigs();
  const auto profile = profile_ ? profile_() : nullptr;
  const int32_t glade = profile ? profile->CurrentGladeId() : 1;
  const int32_t tablePrice = GetPricesByGlade(glade).levelPrice;
  if (!profile) return tablePrice;
  // The threshold is recorded once per player; from then on the table no longer sets the price.
  if (profile->CompleteLevelsWhenHitPriceThreshold() < 0 && tablePrice >= config_->PriceBaseValue) {
    profile->SetCompleteLevelsWhenHitPriceThreshold(profile->CompleteLevelsAmount());
    profile->SetCompletedGladesWhenHitThreshold(glade);
  }
  if (profile->CompleteLevelsWhenHitPriceThreshold() < 0) return tablePrice;
  int64_t price = config_->PriceBaseValue;
  const auto& steps = config_->StepsToRaisePrice;
  if (steps.empty()) return static_cast<int32_t>(price);
  int64_t left = static_cast<int64_t>(profile->CompleteLevelsAmount()) - profile->CompleteLevelsWhenHitPriceThreshold();
  for (size_t i = 0;; ++i) {
    const int32_t step = steps[std::min(i, steps.size() - 1)];
    if (step < 1 || left < step) break;
    price += config_->PriceRaise;
    left -= step;
  }
  return static_cast<int32_t>(std::min<int64_t>(price, INT32_MAX));
}

}  // namespace Tillbrook::Game

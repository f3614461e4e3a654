/*
 * Prices are worked out on request from the profile's current glade and completed levels, with two
 * configurations that are fetched on first use and then kept. GetLevelPrice is the centre: it
 * records the threshold in the profile when it is first met, and CurrentRewardCoefficient divides
 * its result by the base. That coefficient then selects the branch for rewards, piggy bank
 * amounts, helpers and boosters: configured values at 1, rounded multiples above it. So a price
 * query can write to the profile, and a change to the level price moves the other scaled amounts
 * too.
 */
#include "economy/prices/CoinPricesRewardsManager.h"

#include <algorithm>
#include <cmath>

#include "data/UserProfileData.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CoinPricesConfig)

namespace {
constexpr const char* kArea = "CoinPricesRewardsManager:";

// An empty list passes; Raised then leaves the base as it is.
bool AllAtLeastOne(const std::vector<int32_t>& steps) {
  return std::all_of(steps.begin(), steps.end(), [](int32_t s) { return s >= 1; });
}
// Zero is accepted as a multiple, but an empty list is not, because GetHelperPrice falls back on
// the last entry. NaN fails the comparison and is refused too.
bool NonEmptyPositive(const std::vector<double>& values) {
  return !values.empty() && std::all_of(values.begin(), values.end(), [](double v) { return v >= 0; });
}
// Converting an out-of-range double or NaN to an integer is undefined in C++, so NaN becomes 0 and
// the rest is clamped before the cast.
int32_t Clamp32(double v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}
}  // namespace

void CoinPricesConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CoinPricesConfig>& c) {
  // The base is the divisor in CurrentRewardCoefficient, so it must be at least 1.
  c.AtLeast("PriceBaseValue", &CoinPricesConfig::PriceBaseValue, 1);
  c.AtLeast("PriceRaise", &CoinPricesConfig::PriceRaise, 0);
  c.AtLeast("HarvestRaise", &CoinPricesConfig::HarvestRaise, 0);
  c.AtLeast("HarvestRaisePerGlade", &CoinPricesConfig::HarvestRaisePerGlade, 0);
  c.AtLeast("HelperOrBoosterRoundTo", &CoinPricesConfig::HelperOrBoosterRoundTo, 1);
  // A step of 0 would never move the price on (and never end the walk).
  c.That("StepsToRaisePrice", &CoinPricesConfig::StepsToRaisePrice, AllAtLeastOne, "must hold steps of at least 1");
  c.That("StepsToRaiseHarvest", &CoinPricesConfig::StepsToRaiseHarvest, AllAtLeastOne, "must hold steps of at least 1");
  // Scaled amounts divide by their rounding step.
  c.That(
      "RewardRoundTo", &CoinPricesConfig::RewardRoundTo,
      [](const IntIntMap& map) {
        return !map.Empty() && std::all_of(map.begin(), map.end(), [](const auto& e) { return e.second >= 1; });
      },
      "must hold at least one rounding step, each of at least 1");
  c.That("AddCardsMultipliers", &CoinPricesConfig::AddCardsMultipliers, NonEmptyPositive, "must hold at least one multiple");
  c.That("UndoMultipliers", &CoinPricesConfig::UndoMultipliers, NonEmptyPositive, "must hold at least one multiple");
  c.That("WildCardMultipliers", &CoinPricesConfig::WildCardMultipliers, NonEmptyPositive, "must hold at least one multiple");
}

// Either argument may be null; EnsureConfigs then fills that one in on the next use.
void CoinPricesRewardsManager::SetConfigs(std::shared_ptr<const GladesBalanceConfig> glades,
                                          std::shared_ptr<const CoinPricesConfig> prices) {
  gladesConfig_ = std::move(glades);
  config_ = std::move(prices);
}

std::vector<Corvanta::Core::Structure::IAppModule*> CoinPricesRewardsManager::dependencies() const {
  if (resources_) return {static_cast<Corvanta::Core::Structure::IAppModule*>(resources_)};
  return {};
}

// Fills only what is still null, from the factory first and from built-in defaults otherwise.
// Whatever is held then stays until SetConfigs replaces it, so the first call decides which
// configuration is used. The members are mutable because const price queries come through here.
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

// The reference points into the held configuration and must not be kept across a SetConfigs call.
const CoinPricesConfig& CoinPricesRewardsManager::Config() const {
  EnsureConfigs();
  return *config_;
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

BoosterPriceList CoinPricesRewardsManager::GetBoosterPricesByGlade(int32_t gladeId) const {
  EnsureConfigs();
  return gladesConfig_->GetBoosterPricesByGlade(gladeId);
}

// Without a profile the prices of glade 1 are answered.
RadevoPrices CoinPricesRewardsManager::GetCurrentPrices() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return GetPricesByGlade(profile ? profile->CurrentGladeId() : 1);
}

BoosterPriceList CoinPricesRewardsManager::GetCurrentBoosterPricesByGlade() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return GetBoosterPricesByGlade(profile ? profile->CurrentGladeId() : 1);
}

void CoinPricesRewardsManager::CheckThreshold(UserProfileData& profile, int32_t gladeId) const {
  // A negative stored count means the threshold is not recorded yet. Once it is, this return keeps
  // later glades from moving the starting point.
  if (profile.CompleteLevelsWhenHitPriceThreshold() >= 0) return;
  if (GetPricesByGlade(gladeId).levelPrice < config_->PriceBaseValue) return;
  // The completed levels at this moment become the zero point from which Raised counts, and the
  // glade fixes the table harvest that later raises build on.
  profile.SetCompleteLevelsWhenHitPriceThreshold(profile.CompleteLevelsAmount());
  profile.SetCompletedGladesWhenHitThreshold(gladeId);
}

// Walks the runs of levels, adding one raise per full run and repeating the last step. With base
// 3500, raise 100, steps 5 and 10, and 27 levels: 5 leaves 22, 10 leaves 12, 10 leaves 2, which is
// too few, so the result is 3800.
int64_t CoinPricesRewardsManager::Raised(int64_t base, int32_t raise, const std::vector<int32_t>& steps, int64_t levels) {
  if (steps.empty()) return base;
  for (size_t i = 0;; ++i) {
    const int32_t step = steps[std::min(i, steps.size() - 1)];
    if (step < 1 || levels < step) break;
    base += raise;
    levels -= step;
  }
  return base;
}

int32_t CoinPricesRewardsManager::GetLevelPrice() {
  EnsureConfigs();
  const auto profile = profile_ ? profile_() : nullptr;
  const int32_t glade = profile ? profile->CurrentGladeId() : 1;
  if (!profile) return GetPricesByGlade(glade).levelPrice;
  // Must come before the threshold is read. On the call that records it, zero levels have passed,
  // so the answer is already the base value and not the table price.
  CheckThreshold(*profile, glade);
  const int32_t minLevel = profile->CompleteLevelsWhenHitPriceThreshold();
  if (minLevel < 0) return GetPricesByGlade(glade).levelPrice;
  const int64_t price = Raised(config_->PriceBaseValue, config_->PriceRaise, config_->StepsToRaisePrice,
                               int64_t(profile->CompleteLevelsAmount()) - minLevel);
  // The sum is kept in 64 bits and capped here so that a long run of raises cannot wrap.
  return static_cast<int32_t>(std::min<int64_t>(price, INT32_MAX));
}

int32_t CoinPricesRewardsManager::GetHarvestCoinsAmount() {
  EnsureConfigs();
  const auto profile = profile_ ? profile_() : nullptr;
  const int32_t glade = profile ? profile->CurrentGladeId() : 1;
  if (!profile) return GetPricesByGlade(glade).harvest;
  CheckThreshold(*profile, glade);
  const int32_t minLevel = profile->CompleteLevelsWhenHitPriceThreshold();
  if (minLevel < 0) return GetPricesByGlade(glade).harvest;
  const int32_t minGlade = profile->CompletedGladesWhenHitThreshold();
  // Starts from the harvest of the glade recorded at the threshold, not the current one. From
  // 1000, with raise 100, a single step of 5 and 12 levels, this gives 1200; two glades further at
  // 10 each make it 1220.
  int64_t h = Raised(GetPricesByGlade(minGlade).harvest, config_->HarvestRaise, config_->StepsToRaiseHarvest,
                     int64_t(profile->CompleteLevelsAmount()) - minLevel);
  h += int64_t(config_->HarvestRaisePerGlade) * (int64_t(glade) - minGlade);
  return static_cast<int32_t>(std::clamp<int64_t>(h, 0, INT32_MAX));
}

// Stays at 1 until the level price exceeds the base, so reaching the threshold alone scales
// nothing. A level price of 3850 over a base of 3500 gives 1.1.
double CoinPricesRewardsManager::CurrentRewardCoefficient() {
  const int32_t base = Config().PriceBaseValue;
  if (base < 1) return 1.0;
  return std::max(double(GetLevelPrice()) / double(base), 1.0);
}

// With step 250, 1125 is 4.5 steps and becomes 1000, while 1375 is 5.5 steps and becomes 1500. An
// empty rounding result counts as 0.
int32_t CoinPricesRewardsManager::RoundTo(double value, int32_t step) {
  if (step < 1) step = 1;
  const auto steps = Platform::RoundHalfEven(value / double(step));
  return steps ? Clamp32(double(*steps) * step) : 0;
}

int32_t CoinPricesRewardsManager::CeilTo(double value, int32_t step) {
  if (step < 1) step = 1;
  return Clamp32(std::ceil(value / double(step)) * step);
}

// The first match in stored order wins, so thresholds need to ascend. With 1000 to 50 and 5000 to
// 100, an amount of 1200 gets step 100, and 9000 matches nothing and gets 50.
int32_t CoinPricesRewardsManager::CurrentRounder(double amount) const {
  const IntIntMap& map = Config().RewardRoundTo;
  if (map.Empty()) return 1;  // refused at load; kept sound for a configuration built in code
  for (const auto& [threshold, step] : map)
    if (double(threshold) >= amount) return step >= 1 ? step : 1;
  const int32_t first = map.begin()->second;
  return first >= 1 ? first : 1;
}

int32_t CoinPricesRewardsManager::GetCoinReward(int32_t configuredCoins) {
  const double c = CurrentRewardCoefficient();
  if (c <= 1.0) return configuredCoins;
  const double scaled = c * double(configuredCoins);
  // The step is chosen by the scaled amount, not the configured one.
  return RoundTo(scaled, CurrentRounder(scaled));
}

// Above coefficient 1 the purchase count no longer matters. At level price 3600 a share of 0.5 is
// 1800, which a rounding step of 250 lifts to 2000.
PiggyBankValues CoinPricesRewardsManager::GetPiggyBankValues(const PiggyBankConfig& config, int32_t purchases) {
  if (CurrentRewardCoefficient() <= 1.0) return config.Values(purchases);
  const double price = double(GetLevelPrice());
  const auto amount = [&](double share) {
    const double x = share * price;
    return CeilTo(x, CurrentRounder(x));
  };
  PiggyBankValues v;
  v.coinsForVictory = amount(Config().PiggyStep);
  v.starterCoinAmount = amount(Config().PiggyMinReward);
  v.maxCoinAmount = amount(Config().PiggyMaxReward);
  return v;
}

// A missing profile or jar record counts as no purchases, and a missing configuration as the
// default one.
PiggyBankValues CoinPricesRewardsManager::GetPiggyBankValues() {
  std::shared_ptr<PiggyBankConfig> config;
  if (resources_ && resources_->gameConfigsFactory) config = resources_->gameConfigsFactory->GetConfig<PiggyBankConfig>();
  const auto profile = profile_ ? profile_() : nullptr;
  const int32_t purchases = profile && profile->PiggyBank ? profile->PiggyBank->purchases : 0;
  return GetPiggyBankValues(config ? *config : PiggyBankConfig{}, purchases);
}

// At coefficient 1 the glade table decides, unless the configuration flag asks for multiples
// already. With multiples 0.7, 0.85 and 1 at level price 3600, the second use is 3060, rounded at
// 250 to 3000.
int32_t CoinPricesRewardsManager::GetHelperPrice(const std::vector<double>& multipliers, const ProgressivePrice& tablePrice,
                                                 int32_t use) {
  if (use < 1) {
    Platform::Log::Error(kArea, "a helper use is counted from 1; " + std::to_string(use) + " taken as 1");
    use = 1;
  }
  const CoinPricesConfig& config = Config();
  if (CurrentRewardCoefficient() > 1.0 || config.IsOnlyBoostersFromLevelPrice) {
    if (multipliers.empty()) return 0;
    // Uses beyond the list keep paying its last multiple.
    const double m = multipliers[std::min(multipliers.size(), size_t(use)) - 1];
    return RoundTo(m * GetLevelPrice(), config.HelperOrBoosterRoundTo);
  }
  const auto& steps = tablePrice.definedSteps;
  // A table price given as a start, a growth and a ceiling (no explicit steps) grows use by use.
  if (steps.empty()) return NthProgressiveValue(tablePrice, use);
  return steps[std::min(steps.size(), size_t(use)) - 1];
}

HelperPriceSource CoinPricesRewardsManager::HelperPricesOf(CoinPricesRewardsManager* module) {
  if (!module) return {};
  // The source holds a handle instead of the raw pointer, so it may outlive the module; it is
  // resolved again on each call.
  return [prices = Platform::SceneObject::HandleOf(module)](RewardTypes helper, const ProgressivePrice& setting,
                                                            int32_t use) -> int32_t {
    if (CoinPricesRewardsManager* m = prices.get()) {
      switch (helper) {
        case RewardTypes::freeUndo: return m->GetUndoPrice(use);
        case RewardTypes::freeWildCard: return m->GetWildCardPrice(use);
        case RewardTypes::freeExtraCards: return m->GetAddCardsPrice(use);
        default: break;
      }
    }
    return NthProgressiveValue(setting, use);
  };
}

int32_t CoinPricesRewardsManager::GetUndoPrice(int32_t use) {
  // The list is passed by reference into the held configuration, which stays in place because
  // EnsureConfigs never replaces one already set.
  return GetHelperPrice(Config().UndoMultipliers, GetCurrentPrices().undo, use);
}
int32_t CoinPricesRewardsManager::GetAddCardsPrice(int32_t use) {
  return GetHelperPrice(Config().AddCardsMultipliers, GetCurrentPrices().extraCards, use);
}
int32_t CoinPricesRewardsManager::GetWildCardPrice(int32_t use) {
  return GetHelperPrice(Config().WildCardMultipliers, GetCurrentPrices().wildCard, use);
}

int32_t CoinPricesRewardsManager::GetBoosterPrice(BoosterType booster) {
  const CoinPricesConfig& config = Config();
  if (CurrentRewardCoefficient() > 1.0) {
    // A booster kind without its own multiple costs the level price itself, rounded.
    double m = 1.0;
    switch (booster) {
      case BoosterType::BoosterTornado: m = config.BoosterTornadoMultiplier; break;
      case BoosterType::BoosterWildCards: m = config.BoosterWildCardsMultiplier; break;
      case BoosterType::BoosterExtraCards: m = config.BoosterAddCardsMultiplier; break;
      default: break;
    }
    return RoundTo(m * GetLevelPrice(), config.HelperOrBoosterRoundTo);
  }
  for (const BoosterPrice& price : GetCurrentBoosterPricesByGlade())
    if (price.BoosterType == booster) return price.Cost;
  return kUnlistedBoosterPrice;
}

}  // namespace Tillbrook::Game

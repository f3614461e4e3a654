/*
 * Answers per-glade balance questions from the Glades list, where glade id 1 is at index 0. Most
 * getters go through Lookup, which clamps the id and warns above the list's end; the half-reward
 * and star getters do their own range check. With an empty list the getters return default values.
 */
#include "game/balance/strategies/GladesBalanceConfig.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(GladesBalanceConfig)

namespace {

constexpr const char* kArea = "GladesBalanceConfig:";

void WarnOutside(const char* what, int32_t gladeId) {
  Platform::Log::Warning(kArea,
                         std::string("GladesBalanceConfig: No ") + what + " value for glade id = " + std::to_string(gladeId));
}

}  // namespace

// Repairs negative values to 0 in place besides reporting them, so later readers get no negative
// stars or level price.
void GladesBalanceConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<GladesBalanceConfig>& c) {
  for (size_t i = 0; i < Glades.size(); ++i) {
    GladeBalanceData& glade = Glades[i];
    if (glade.Stars < 0) {
      c.Report("Glades.Stars", "must not be negative (glade " + std::to_string(i + 1) + ")");
      glade.Stars = 0;
    }
    if (glade.Prices.levelPrice < 0) {
      c.Report("Glades.Prices.levelPrice", "must not be negative (glade " + std::to_string(i + 1) + ")");
      glade.Prices.levelPrice = 0;
    }
  }
}

const GladeBalanceData* GladesBalanceConfig::GetGlade(int32_t gladeId) const {
  // This must come before the clamp, whose upper bound would otherwise be 0, below its lower bound
  // of 1.
  if (Glades.empty()) return nullptr;
  // With 10 glades, id 0 reads the first glade and id 15 the last.
  const int32_t index = std::clamp(gladeId, 1, Count()) - 1;
  return &Glades[static_cast<size_t>(index)];
}

const GladeBalanceData* GladesBalanceConfig::Lookup(int32_t gladeId, const char* what) const {
  if (gladeId > Count()) WarnOutside(what, gladeId);
  return GetGlade(gladeId);
}

// Counts the glades whose OverallStars is below `stars`, by a binary search that needs Glades in
// ascending order of OverallStars. With 10, 25 and 45, 25 stars give 1 and 26 give 2.
int32_t GladesBalanceConfig::GetGladeIdByStars(int32_t stars) const {
  const auto it = std::lower_bound(Glades.begin(), Glades.end(), stars,
                                   [](const GladeBalanceData& g, int32_t s) { return g.OverallStars < s; });
  return static_cast<int32_t>(it - Glades.begin());
}

int32_t GladesBalanceConfig::GetLevelBackgroundIdByGlade(int32_t gladeId) const {
  const auto* glade = Lookup(std::max(gladeId, 1), "background");
  return glade ? glade->Background : 0;
}

FinalRewards GladesBalanceConfig::GetFinalRewardsByGlade(int32_t gladeId) const {
  const auto* glade = Lookup(gladeId, "final reward");
  return glade ? glade->FinalRewards : FinalRewards{};
}

SemiRewards GladesBalanceConfig::GetSemiRewardsByGlade(int32_t gladeId) const {
  if (gladeId >= 1 && gladeId <= Count()) return Glades[static_cast<size_t>(gladeId - 1)].HalfRewards;
  WarnOutside("semi reward", gladeId);
  // Any id outside the list gets the last glade here, even one below 1, which Lookup would turn
  // into the first.
  return Glades.empty() ? SemiRewards{} : Glades.back().HalfRewards;
}

WinRateConfig GladesBalanceConfig::GetWinRateConfigByGlade(int32_t gladeId) const {
  const auto* glade = Lookup(gladeId, "win rate");
  return glade ? glade->WinRate : WinRateConfig{};
}

int32_t GladesBalanceConfig::GetStarsForGlade(int32_t gladeId) const {
  if (gladeId >= 1 && gladeId <= Count()) return Glades[static_cast<size_t>(gladeId - 1)].Stars;
  WarnOutside("stars", gladeId);
  return Glades.empty() ? 0 : Glades.back().Stars;
}

RadevoPrices GladesBalanceConfig::GetPricesByGlade(int32_t gladeId) const {
  const auto* glade = Lookup(gladeId, "prices");
  return glade ? glade->Prices : RadevoPrices{};
}

BoosterPriceList GladesBalanceConfig::GetBoosterPricesByGlade(int32_t gladeId) const {
  const auto* glade = Lookup(gladeId, "booster prices");
  return glade ? glade->BoosterPrices : BoosterPriceList{};
}

}  // namespace Tillbrook::Game

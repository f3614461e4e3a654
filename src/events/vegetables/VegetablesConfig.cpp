/*
 * Repairs a loaded configuration and answers which stage table a tier uses. Check reports bad
 * values and replaces bad tiers, so after it the lookups find at least one tier with rising
 * stages. The lookups still handle an empty list, because a default-built configuration that has
 * not been through Check has no tiers.
 */
#include "events/vegetables/VegetablesConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(VegetablesConfig)

namespace {
// Rising is tested pair by pair, so the first value is the only one that needs the test against 0.
// Stages at 0, 50, 120 pass; 0, 50, 50 fail, since two equal stages leave no drops between them.
bool IsGoodTier(const VegetablesStageConfigs& tier) {
  if (tier.Count() < 2 || tier.Count() > VegetablesConfig::kMaxStages) return false;
  if (tier._stageConfigs.front().dropsRequired < 0) return false;
  for (size_t i = 1; i < tier._stageConfigs.size(); ++i)
    if (tier._stageConfigs[i].dropsRequired <= tier._stageConfigs[i - 1].dropsRequired) return false;
  return true;
}
}  // namespace

VegetablesStageConfigs VegetablesConfig::FallbackTier() {
  VegetablesStageConfigs tier;
  const int32_t drops[] = {0, 50, 120, 220, 350};
  for (int32_t i = 0; i < 5; ++i) {
    StageConfig s;
    s.dropsRequired = drops[i];
    s.kilograms = 1 + 2 * i;
    s.pounds = 2 + 5 * i;
    // Stage 0 is the start and carries no reward. Stage 2, for example, needs 120 drops, weighs 5
    // kilograms or 12 pounds and pays 100 coins.
    if (i > 0) s.rewardDatas.push_back({RewardTypes::coins, 50 * i, ""});
    tier._stageConfigs.push_back(s);
  }
  return tier;
}

void VegetablesConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<VegetablesConfig>& c) {
  c.Range("DropsPerCard", &VegetablesConfig::DropsPerCard, 0, 1'000'000);
  c.Range("dropsPerPour", &VegetablesConfig::dropsPerPour, 1, 1'000'000);
  c.Range("freeInitialDropsAmount", &VegetablesConfig::freeInitialDropsAmount, 0, 1'000'000);
  c.Range("hardcodedChanceOfGoldenSpawn", &VegetablesConfig::hardcodedChanceOfGoldenSpawn, 0.0f, 1.0f);
  for (auto& point : goldenCarrotsSpawnPoints)
    if (point < 0) {
      c.Report("goldenCarrotsSpawnPoints", "must not be negative");
      point = 0;
    }
  // Each tier's stages must rise, or the stage of a poured count and the bar between two stages
  // mean nothing; the record keeps a mark per stage, so a tier holds at most kMaxStages.
  const auto good = std::find_if(stageConfigs.begin(), stageConfigs.end(), IsGoodTier);
  // A copy, chosen before any tier is repaired, so later changes to the vector cannot alter it.
  const VegetablesStageConfigs replacement = good != stageConfigs.end() ? *good : FallbackTier();
  if (stageConfigs.empty()) {
    c.Report("stageConfigs", "must hold at least one tier");
    stageConfigs.push_back(replacement);
  }
  for (size_t t = 0; t < stageConfigs.size(); ++t)
    if (!IsGoodTier(stageConfigs[t])) {
      c.Report("stageConfigs", "tier " + std::to_string(t) + " must hold 2 to " + std::to_string(kMaxStages) +
                                   " stages whose drops rise from 0 or more");
      stageConfigs[t] = replacement;
    }
  auto clean = [&](std::vector<RewardData>& rewards, const char* field) {
    for (auto& r : rewards)
      if (r.Count < 0) {
        c.Report(field, "reward counts must not be negative");
        r.Count = 0;
      }
  };
  // Runs after the tiers are replaced, so reward counts that came in with a replacement are
  // checked as well.
  for (auto& tier : stageConfigs)
    for (auto& stage : tier._stageConfigs) clean(stage.rewardDatas, "stageConfigs");
  for (auto& [kind, pool] : vegetableRewardsMap) clean(pool.rewardDatas, "vegetableRewardsMap");
}

const VegetablesStageConfigs& VegetablesConfig::TierStages(int32_t tryIndex) const {
  // Static because a reference is returned and must outlive the call.
  static const VegetablesStageConfigs kFallback = FallbackTier();
  if (stageConfigs.empty()) return kFallback;
  const auto last = static_cast<int32_t>(stageConfigs.size()) - 1;
  // With three tiers, tryIndex 7 gives tier 2 and a negative one gives tier 0.
  return stageConfigs[static_cast<size_t>(std::clamp(tryIndex, 0, last))];
}

int32_t VegetablesConfig::LargestTierStageCount() const {
  // Without tiers the fallback's five stages count, matching the table TierStages returns then.
  int32_t most = stageConfigs.empty() ? FallbackTier().Count() : 0;
  for (const auto& tier : stageConfigs) most = std::max(most, tier.Count());
  return most;
}

}  // namespace Tillbrook::Game

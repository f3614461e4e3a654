/*
 * Validates the wheel's settings and answers which prize table and which star target apply. The
 * checks keep later arithmetic and draws within range, and the lookups also cope with an empty
 * target list.
 */
#include "map/progress/RouletteConfig.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(RouletteConfig)

namespace {
// An empty table passes, as it has no entry that could fail.
bool TableIsSound(const RouletteRewardsInfoDictionary& table) {
  return std::all_of(table.begin(), table.end(), [](const auto& entry) {
    return entry.second.Weight >= 0 && entry.first != RouletteRewardType::None && IsKnownRouletteRewardType(entry.first);
  });
}
}  // namespace

void RouletteConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<RouletteConfig>& c) {
  c.AtLeast("RegularRoundTo", &RouletteConfig::RegularRoundTo, 1);
  c.AtLeast("PaidRoundTo", &RouletteConfig::PaidRoundTo, 1);
  c.AtLeast("MaxLevelPrice", &RouletteConfig::MaxLevelPrice, 0);
  c.That(
      "StarsToComplete", &RouletteConfig::StarsToComplete,
      [](const std::vector<std::int32_t>& targets) {
        return std::all_of(targets.begin(), targets.end(), [](std::int32_t t) { return t >= 1; });
      },
      "must hold targets of at least 1 star");
  const char* rule = "must hold known prizes other than None with weights of at least 0";
  c.That("RegularRewards", &RouletteConfig::RegularRewards, TableIsSound, rule);
  c.That("RegularWithPacksRewards", &RouletteConfig::RegularWithPacksRewards, TableIsSound, rule);
  c.That("PaidRewards", &RouletteConfig::PaidRewards, TableIsSound, rule);
}

// The album event has no influence on the paid wheel.
const RouletteRewardsInfoDictionary& RouletteConfig::GetRewardsInfo(bool isPaid, bool albumEventRuns) const {
  if (isPaid) return PaidRewards;
  return albumEventRuns ? RegularWithPacksRewards : RegularRewards;
}

// With targets 10, 20 and 30, index 0 gives 10 and index 2 gives 30. Index 7 lies beyond the list
// and repeats the last target, 30. The 0 for an empty list tells the caller that no target is
// configured.
std::int32_t RouletteConfig::TargetOf(std::int32_t index) const {
  if (StarsToComplete.empty()) return 0;
  if (index >= 0 && index < static_cast<std::int32_t>(StarsToComplete.size())) return StarsToComplete[static_cast<size_t>(index)];
  return StarsToComplete.back();
}

}  // namespace Tillbrook::Game

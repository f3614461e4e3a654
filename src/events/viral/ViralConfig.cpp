/*
 * Turns a count of collected friends into a prize: dividing by the stages per row picks the row,
 * and the remainder picks the stage and its chest. With 5 stages and 2 rows, 12 friends give row 1
 * (capped from 2), stage 2 and chest 11. Negative counts are treated as 0.
 */
#include "events/viral/ViralConfig.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(ViralConfig)

void ViralConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<ViralConfig>& c) {
  c.Range("StagesAmount", &ViralConfig::StagesAmount, 1, 100);
  c.That(
      "NotificationHours", &ViralConfig::NotificationHours,
      [](const std::vector<int32_t>& hours) {
        return std::all_of(hours.begin(), hours.end(), [](int32_t h) { return h >= 0 && h < 24; });
      },
      "must be hours of the day");
  c.That(
      "ProgressRewards", &ViralConfig::ProgressRewards,
      [this](const std::vector<RewardPacks>& rows) {
        return std::all_of(rows.begin(), rows.end(),
                           [this](const RewardPacks& row) { return static_cast<int32_t>(row.Pack.size()) == StagesAmount; });
      },
      "must give each row a pack per stage");
}

const RewardPacks* ViralConfig::GetRewardPack(int32_t friends) const {
  if (ProgressRewards.empty()) return nullptr;
  // Kept at 1 or more so the division holds even for a config that was not checked.
  const int32_t s = std::max(1, StagesAmount);
  const int64_t row = std::min<int64_t>(std::max(0, friends) / s, static_cast<int64_t>(ProgressRewards.size()) - 1);
  return &ProgressRewards[static_cast<size_t>(row)];
}

int32_t ViralConfig::StageOf(int32_t friends) const { return std::max(0, friends) % std::max(1, StagesAmount); }

std::vector<RewardData> ViralConfig::StageRewards(int32_t friends) const {
  const RewardPacks* row = GetRewardPack(friends);
  const auto stage = static_cast<size_t>(StageOf(friends));
  // An empty result makes CollectNextStage stop without raising the count.
  if (!row || stage >= row->Pack.size()) return {};
  return row->Pack[stage].Rewards;
}

int32_t ViralConfig::ChestType(int32_t friends) const {
  const int32_t k = StageOf(friends);
  // Tested first, so with a single stage, both first and last, the chest is 9.
  if (k == 0) return 9;
  return k == std::max(1, StagesAmount) - 1 ? 10 : 11;
}

}  // namespace Tillbrook::Game

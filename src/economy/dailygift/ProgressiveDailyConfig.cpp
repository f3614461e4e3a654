/*
 * Checks the loaded weeks and maps an absolute gift day to its week and rewards. Incomplete weeks
 * are dropped at the check, and the lookups wrap the day into the cycle formed by those that
 * remain, so dropping one shifts which week a given day lands on.
 */
#include "economy/dailygift/ProgressiveDailyConfig.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(ProgressiveDailyConfig)

bool WeekOfDailyGift::IsComplete() const {
  if (piecesPlacingQueue.size() != static_cast<size_t>(kPieces)) return false;
  if (daysRewards.size() != static_cast<size_t>(kDayRewards)) return false;
  // Sorting a copy keeps the placing order intact; with the size already nine, a duplicate such as
  // 0, 1, 1 fails at index 2.
  std::vector<int32_t> sorted = piecesPlacingQueue;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < kPieces; ++i)
    if (sorted[static_cast<size_t>(i)] != i) return false;
  return true;
}

void ProgressiveDailyConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<ProgressiveDailyConfig>& c) {
  c.AtLeast("minLevel", &ProgressiveDailyConfig::minLevel, 0);
  const auto before = weeks.size();
  weeks.erase(std::remove_if(weeks.begin(), weeks.end(), [](const WeekOfDailyGift& w) { return !w.IsComplete(); }), weeks.end());
  if (weeks.size() != before)
    c.Report("weeks", "must each hold the nine pieces 0 to 8 once and six day rewards; such a week is dropped");
  c.NotEmpty("weeks", &ProgressiveDailyConfig::weeks);
}

int32_t ProgressiveDailyConfig::Position(int32_t day) const {
  const int32_t cycle = CycleLength();
  if (cycle <= 0) return 0;
  // With two weeks the cycle is 14: day 16 gives 2, and day -1, whose remainder is -1 in C++,
  // gives 13.
  const int32_t p = day % cycle;
  return p < 0 ? p + cycle : p;
}

const WeekOfDailyGift* ProgressiveDailyConfig::Week(int32_t day) const {
  if (weeks.empty()) return nullptr;
  return &weeks[static_cast<size_t>(WeekIndex(day))];
}

std::vector<RewardData> ProgressiveDailyConfig::GetRewardByDay(int32_t day) const {
  const WeekOfDailyGift* week = Week(day);
  if (!week) return {};
  const int32_t d = DayOfWeek(day);
  if (d == 6) return week->lastDayRewards;
  if (static_cast<size_t>(d) >= week->daysRewards.size()) return {};
  return {week->daysRewards[static_cast<size_t>(d)]};
}

}  // namespace Tillbrook::Game

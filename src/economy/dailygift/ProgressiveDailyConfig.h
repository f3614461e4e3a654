#pragma once
// The daily gift's cycle of weeks. Each week has a puzzle cut into nine pieces: two are in place
// when the week begins and one more comes with each of its seven days, in `piecesPlacingQueue`
// order; days 0 to 5 pay one reward each, day 6 (the big day) every reward of `lastDayRewards`.
// Checked when it loads: a week whose piece order is not nine distinct pieces 0..8 or that has not
// six day rewards is dropped, so every week the gift reaches can be shown and paid.
#include <cstdint>
#include <vector>

#include "data/EventRecords.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct WeekOfDailyGift {
  static constexpr int kPieces = 9;
  static constexpr int kDayRewards = 6;

  std::vector<int32_t> piecesPlacingQueue;
  std::vector<RewardData> daysRewards = std::vector<RewardData>(kDayRewards);
  std::vector<RewardData> lastDayRewards;

  template <class V>
  void Fields(V& v) {
    TB_F(piecesPlacingQueue);
    TB_F(daysRewards);
    TB_F(lastDayRewards);
  }
  bool IsComplete() const;
};

class ProgressiveDailyConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(ProgressiveDailyConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  bool canAppearInFirstSession = false;
  int32_t minLevel = 0;
  std::vector<WeekOfDailyGift> weeks;

  template <class V>
  void Fields(V& v) {
    TB_F(canAppearInFirstSession);
    TB_F(minLevel);
    TB_F(weeks);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<ProgressiveDailyConfig>& c);

  // 7 x the number of weeks (0 without weeks).
  int32_t CycleLength() const { return 7 * static_cast<int32_t>(weeks.size()); }
  // Where an absolute day falls in the cycle (0 without weeks).
  int32_t Position(int32_t day) const;
  int32_t WeekIndex(int32_t day) const { return Position(day) / 7; }
  int32_t DayOfWeek(int32_t day) const { return Position(day) % 7; }
  // The week of an absolute day; none without weeks.
  const WeekOfDailyGift* Week(int32_t day) const;
  // What an absolute day pays: the week's whole big-day list on day 6, else that day's one reward;
  // empty without weeks. The configured records are copied, never changed.
  std::vector<RewardData> GetRewardByDay(int32_t day) const;
};

}  // namespace Tillbrook::Game

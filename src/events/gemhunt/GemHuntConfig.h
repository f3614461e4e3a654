#pragma once
// The gem hunt's configuration: the win-streak multiplier table (per level the gem values of its gem
// cards and their sum), the progress stages with their rewards, the entry threshold that earns the
// participation reward, and the leaderboard's bots.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/rewards/RewardPack.h"
#include "liveops/BaseEventRewardManager.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "liveops/kits/leaderboards/TournamentConfig.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"

namespace Tillbrook::Game {

// The in-level variant of a run, named by the run's skin: gems that stay, gems that last some moves,
// gems that last some seconds.
enum class GemHuntGameplayType : int32_t { None = 0, Regular = 1, TurnBased = 2, TimerBased = 3 };

class GemHuntConfig : public TournamentConfig {
  TB_CONFIG_ASSET(GemHuntConfig)
 public:
  // The most stages the record keeps a mark for.
  static constexpr int32_t kMaxStages = 5;

  int32_t MaxMultiplier = 5;
  int32_t PointsNeedToStart = 15;
  int32_t ExchangeMultiplier = 5;
  int32_t DefaultPointsPerStep = 15;
  bool IsTournamentMultiplierAvailable = true;
  TournamentMultipliers multipliers;
  // In order; a stage's Coast is the total of points at which it is complete, its Id its number.
  std::vector<RewardPack> ProgressStages;

  template <class V>
  void Fields(V& v) {
    TournamentConfig::Fields(v);
    TB_F(MaxMultiplier);
    TB_F(PointsNeedToStart);
    TB_F(ExchangeMultiplier);
    TB_F(DefaultPointsPerStep);
    TB_F(IsTournamentMultiplierAvailable);
    TB_F(multipliers);
    TB_F(ProgressStages);
  }
  // Stages numbered 1 to kMaxStages in order with rising costs; counts and values not negative.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntConfig>& c);

  // The Id of the first stage not yet complete at `points` (the last stage's beyond them all; 0
  // without stages).
  int32_t GetStageByPoints(int32_t points) const;
  // The Coast of the stage at `index` (0-based); 0 out of range.
  int32_t GetStageCost(int32_t index) const;
  std::vector<RewardData> GetStageRewards(int32_t stageId) const;
  // Per stage its filled part at `points`: 1 when complete, below 0 for a stage above the current.
  std::vector<float> GetStagesProgress(int32_t points) const;
};

class GemHuntLeaderboardConfig : public LeaderboardConfig {
  TB_CONFIG_ASSET(GemHuntLeaderboardConfig)
 public:
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntLeaderboardConfig>& c);
};

// The gem hunt's names among the tournaments' views: the leaderboard's introduction, the
// tournaments' own dialog, shown once the entry threshold's chest is paid. Its welcome, rules and
// leaderboard are dialogs of its own, not named here.
class GemHuntViewConfig : public TournamentViewConfig {
  TB_CONFIG_ASSET(GemHuntViewConfig)
 public:
  GemHuntViewConfig();
  template <class V>
  void Fields(V& v) {
    TournamentViewConfig::Fields(v);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntViewConfig>& c);
};

// The counters of the gem cards in the move and timer variants.
class GemHuntGameplayTimerConfig : public BaseEventGameplayTimerConfig {
  TB_CONFIG_ASSET(GemHuntGameplayTimerConfig)
 public:
  template <class V>
  void Fields(V& v) {
    BaseEventGameplayTimerConfig::Fields(v);
  }
  static constexpr int32_t kMaxLimit = 10'000;
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntGameplayTimerConfig>& c);
};

}  // namespace Tillbrook::Game

#pragma once
// The star contests' configuration assets, as the endless levels lay them out (the master league
// takes them and adds its own fields): the balance (the chain of progress chests, the length of a
// round, the stars a place needs, the glades that open the contest), the tournament configuration
// (rewards by place) and the leaderboard parameters of both engines.
//
// A balance whose chain of chests is empty, or holds a chest of no stars, or whose rounds last no
// hour is refused when it loads: it is reported, and the contest stays closed while it is the one in
// force (IsUsable), never dividing by a target of 0 or reading past an empty chain.
#include <cstdint>
#include <vector>

#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "liveops/kits/leaderboards/TournamentConfig.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class EndlessLevelsBalanceConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(EndlessLevelsBalanceConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<RewardPack> ProgressRewards;
  int32_t durationInHours = 0;
  int32_t MinStarsToEnterTournament = 1;
  int32_t GLADE_TO_DOWNLOAD_BUNDLE = 57;
  int32_t currentEndlessLevelsGladeIndex = 61;
  int32_t BIG_BOX_LAST_REWARD_PLACE = 5;
  int32_t BOX_LAST_REWARD_PLACE = 10;

  template <class V>
  void Fields(V& v) {
    TB_F(ProgressRewards);
    TB_F(durationInHours);
    TB_F(MinStarsToEnterTournament);
    TB_F(GLADE_TO_DOWNLOAD_BUNDLE);
    TB_F(currentEndlessLevelsGladeIndex);
    TB_F(BIG_BOX_LAST_REWARD_PLACE);
    TB_F(BOX_LAST_REWARD_PLACE);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<EndlessLevelsBalanceConfig>& c);
  // A chain of one chest or more, each of 1 star or more, and rounds of an hour or more.
  bool IsUsable() const;
};

class EndlessLevelsConfig : public TournamentConfig {
  TB_CONFIG_ASSET(EndlessLevelsConfig)
 public:
  int32_t durationInHours = 0;  // read by the master league on its own configuration only

  template <class V>
  void Fields(V& v) {
    TournamentConfig::Fields(v);
    TB_F(durationInHours);
  }
};

class EndlessLevelsLeaderboardConfig : public LeaderboardConfig {
  TB_CONFIG_ASSET(EndlessLevelsLeaderboardConfig)
 public:
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<EndlessLevelsLeaderboardConfig>& c);
};

}  // namespace Tillbrook::Game

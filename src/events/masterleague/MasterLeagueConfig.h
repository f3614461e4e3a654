#pragma once
// The master league's configuration assets: the tournament configuration (rewards by place, and
// the tips of its start and end), the balance (the chain of progress chests, the stars a place
// needs, the chests by place, the last glade it runs before) and the leaderboard parameters of both
// engines. They take the endless levels' layouts and add their own fields.
//
// A balance whose chain of chests is empty or holds a chest of no stars is refused when it loads:
// it is reported, and the master league stays closed while it is the one in force (IsUsable).
#include <cstdint>
#include <string>

#include "liveops/kits/leaderboards/StarContestConfig.h"

namespace Tillbrook::Game {

class MasterLeagueConfig : public EndlessLevelsConfig {
  TB_CONFIG_ASSET(MasterLeagueConfig)
 public:
  std::string MasterLeagueFtueHint = "MasterLeagueFtueHint";
  std::string MasterLeagueEndHint = "MasterLeagueEndHint";
  int32_t StarsCollectedToCountAsPlayed = 20;

  template <class V>
  void Fields(V& v) {
    EndlessLevelsConfig::Fields(v);
    TB_F(MasterLeagueFtueHint);
    TB_F(MasterLeagueEndHint);
    TB_F(StarsCollectedToCountAsPlayed);
  }
};

class MasterLeagueBalanceConfig : public EndlessLevelsBalanceConfig {
  TB_CONFIG_ASSET(MasterLeagueBalanceConfig)
 public:
  // The glade from which no new run is activated.
  int32_t MaxGladeAvailable = 57;

  template <class V>
  void Fields(V& v) {
    EndlessLevelsBalanceConfig::Fields(v);
    TB_F(MaxGladeAvailable);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<MasterLeagueBalanceConfig>& c);
  // A chain of one chest or more, each of 1 star or more (the runs are the calendar's).
  bool IsUsable() const;
};

class MasterLeagueLeaderboardConfig : public LeaderboardConfig {
  TB_CONFIG_ASSET(MasterLeagueLeaderboardConfig)
 public:
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<MasterLeagueLeaderboardConfig>& c);
};

}  // namespace Tillbrook::Game

/*
 * Gives the league's three configuration assets their JSON form and sets the rules two of them
 * must pass. Check and IsUsable judge the chain of chests with the same function, so the report at
 * loading and the gate the manager asks agree.
 */
#include "events/masterleague/MasterLeagueConfig.h"

#include "liveops/kits/leaderboards/StarContest.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(MasterLeagueConfig)
TB_CONFIG_ASSET_JSON(MasterLeagueBalanceConfig)
TB_CONFIG_ASSET_JSON(MasterLeagueLeaderboardConfig)

void MasterLeagueBalanceConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<MasterLeagueBalanceConfig>& c) {
  using Self = MasterLeagueBalanceConfig;
  // A pointer to an inherited field has the base's member-pointer type; the cast turns it into one
  // of Self. MaxGladeAvailable is declared in Self and needs none.
  c.That("ProgressRewards", static_cast<std::vector<RewardPack> Self::*>(&EndlessLevelsBalanceConfig::ProgressRewards),
         StarContest::ChainIsUsable, "must hold one chest or more, each needing 1 star or more");
  c.Range("MinStarsToEnterTournament", static_cast<int32_t Self::*>(&EndlessLevelsBalanceConfig::MinStarsToEnterTournament), 0,
          1'000'000);
  c.Range("MaxGladeAvailable", &Self::MaxGladeAvailable, 1, 100'000);
  c.Range("currentEndlessLevelsGladeIndex",
          static_cast<int32_t Self::*>(&EndlessLevelsBalanceConfig::currentEndlessLevelsGladeIndex), 1, 100'000);
}

bool MasterLeagueBalanceConfig::IsUsable() const { return StarContest::ChainIsUsable(ProgressRewards); }

void MasterLeagueLeaderboardConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<MasterLeagueLeaderboardConfig>& c) {
  // The rule itself is LeaderboardParams::IsValid; the text only words it, so change both
  // together.
  c.That(
      "Params", static_cast<LeaderboardParams MasterLeagueLeaderboardConfig::*>(&LeaderboardConfig::Params),
      [](const LeaderboardParams& p) { return p.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
}

}  // namespace Tillbrook::Game

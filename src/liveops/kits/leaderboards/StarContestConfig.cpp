/*
 * Ties the endless levels' configuration assets to their JSON form and states the limits their
 * fields are checked against. The chain rule comes from StarContest, so the check and IsUsable
 * cannot disagree on it.
 */
#include "liveops/kits/leaderboards/StarContestConfig.h"

#include "liveops/kits/leaderboards/StarContest.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(EndlessLevelsBalanceConfig)
TB_CONFIG_ASSET_JSON(EndlessLevelsConfig)
TB_CONFIG_ASSET_JSON(EndlessLevelsLeaderboardConfig)

void EndlessLevelsBalanceConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<EndlessLevelsBalanceConfig>& c) {
  c.That("ProgressRewards", &EndlessLevelsBalanceConfig::ProgressRewards, StarContest::ChainIsUsable,
         "must hold one chest or more, each needing 1 star or more");
  // The upper bound is 8784 hours, the length of a leap year.
  c.Range("durationInHours", &EndlessLevelsBalanceConfig::durationInHours, 1, 24 * 366);
  c.Range("MinStarsToEnterTournament", &EndlessLevelsBalanceConfig::MinStarsToEnterTournament, 0, 1'000'000);
  c.Range("GLADE_TO_DOWNLOAD_BUNDLE", &EndlessLevelsBalanceConfig::GLADE_TO_DOWNLOAD_BUNDLE, 1, 100'000);
  c.Range("currentEndlessLevelsGladeIndex", &EndlessLevelsBalanceConfig::currentEndlessLevelsGladeIndex, 1, 100'000);
}

bool EndlessLevelsBalanceConfig::IsUsable() const { return StarContest::ChainIsUsable(ProgressRewards) && durationInHours >= 1; }

void EndlessLevelsLeaderboardConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<EndlessLevelsLeaderboardConfig>& c) {
  // Params is a member of the base class, so its pointer has the base's type; the cast turns it
  // into a member pointer of the config that ConfigCheck is made for.
  c.That(
      "Params", static_cast<LeaderboardParams EndlessLevelsLeaderboardConfig::*>(&LeaderboardConfig::Params),
      [](const LeaderboardParams& p) { return p.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
}

}  // namespace Tillbrook::Game

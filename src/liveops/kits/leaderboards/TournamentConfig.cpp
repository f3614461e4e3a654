/*
 * Finds a place's rewards by scanning the packs in order, so the first of two equal Ids wins.
 */
#include "liveops/kits/leaderboards/TournamentConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(TournamentConfig)

std::vector<RewardData> TournamentConfig::GetRewardsByPlace(int32_t place) const {
  for (const auto& pack : _placeRewards)
    if (pack.Id == place) return pack.Rewards;
  return {};
}

}  // namespace Tillbrook::Game

#pragma once
// What every leaderboard contest pays: packs of rewards (the place a pack pays, or the stars a
// progress chest needs, is its number), and the configuration of the place rewards and the
// participation rewards.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/rewards/RewardPack.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class TournamentConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(TournamentConfig)
 public:
  static constexpr const char* PERSONAL = "personal";
  static constexpr const char* CALENDAR = "calendar";
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<RewardPack> _placeRewards;  // a pack's Id is the place it pays
  std::vector<RewardData> participationRewards;
  bool IsTournamentCurrencyAvailable = false;

  template <class V>
  void Fields(V& v) {
    TB_F(_placeRewards);
    TB_F(participationRewards);
    TB_F(IsTournamentCurrencyAvailable);
  }
  // The rewards of the pack whose Id is the place; empty when none is.
  std::vector<RewardData> GetRewardsByPlace(int32_t place) const;
};

}  // namespace Tillbrook::Game

#pragma once
// The player status's tables: one entry per status level (the total XP at which it is reached and
// the rewards of reaching it, level 0 first at 0 XP), the first level of each rank (rank 0 first at
// level 0), and the XP each rewarded action is worth per unit. Checked when it loads: a level list
// that does not start at 0 or does not rise, or a rank list that does not start at 0, is refused
// for the default (one level, one rank), so that every XP has a level and every level a rank.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct RewardsWithCostData {
  int32_t Cost = 0;
  std::vector<RewardData> Rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(Cost);
    TB_F(Rewards);
  }
  bool operator==(const RewardsWithCostData&) const = default;
};

using PlayerStatusXpTable = SerializableDictionary<std::string, int32_t>;

class PlayerStatusConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(PlayerStatusConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<RewardsWithCostData> levelRewardsList{RewardsWithCostData{}};
  std::vector<int32_t> rangCostList{0};
  Tillbrook::Game::PlayerStatusXpTable PlayerStatusXpTable;

  template <class V>
  void Fields(V& v) {
    TB_F(levelRewardsList);
    TB_F(rangCostList);
    TB_F(PlayerStatusXpTable);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<PlayerStatusConfig>& c);
};

// The action keys the features report.
namespace PlayerStatusXpKeys {
// A won round at its bet (1 to 3 on the map).
std::string GameX(int32_t bet);
}  // namespace PlayerStatusXpKeys

}  // namespace Tillbrook::Game

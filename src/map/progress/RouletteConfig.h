#pragma once
// The star wheel's configuration: the target of each wheel, the three prize tables (the free
// wheel's, the free wheel's while the album event runs, the paid wheel's) and the coin rules. The
// order of a table's entries is the order of the draw and of the wheel's sectors.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/RouletteRecords.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// One prize of a table. Only the reward's Count is read: the coin base, the helper count or the
// booster minutes, by kind.
struct RouletteRewardInfo {
  std::int32_t Weight = 0;
  std::string LocalizationKey;
  Game::RewardData RewardData;

  template <class V>
  void Fields(V& v) {
    TB_F(Weight);
    TB_F(LocalizationKey);
    TB_F(RewardData);
  }
  bool operator==(const RouletteRewardInfo&) const = default;
};

using RouletteRewardsInfoDictionary = SerializableDictionary<RouletteRewardType, RouletteRewardInfo>;

class RouletteConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(RouletteConfig)
 public:
  static constexpr const char* ProductId = "paid_wheel_of_fortune";

  std::string AssetType() const override { return "GameConfigs"; }

  std::int32_t PaidWheelIsAvailableFrom = 0;
  std::int32_t MaxLevelPrice = 2500;
  std::int32_t RegularRoundTo = 1000;
  std::int32_t PaidRoundTo = 5000;
  std::vector<std::int32_t> StarsToComplete;
  RouletteRewardsInfoDictionary RegularRewards;
  RouletteRewardsInfoDictionary RegularWithPacksRewards;
  RouletteRewardsInfoDictionary PaidRewards;

  template <class V>
  void Fields(V& v) {
    TB_F(PaidWheelIsAvailableFrom);
    TB_F(MaxLevelPrice);
    TB_F(RegularRoundTo);
    TB_F(PaidRoundTo);
    TB_F(StarsToComplete);
    TB_F(RegularRewards);
    TB_F(RegularWithPacksRewards);
    TB_F(PaidRewards);
  }
  // A target below 1 would make a wheel complete without a star, a rounding step below 1 divide
  // by zero, a negative weight or a None entry break the draw: each is reported and replaced.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<RouletteConfig>& c);

  // The table the draw uses now: the paid one, or the free one (the album table while the album
  // event runs).
  const RouletteRewardsInfoDictionary& GetRewardsInfo(bool isPaid, bool albumEventRuns) const;
  // The target of the wheel with this number (from 0); the last target beyond the list, 0 for none.
  std::int32_t TargetOf(std::int32_t index) const;
};

}  // namespace Tillbrook::Game

#pragma once
// The fixed maps between the boosters and the reward types that carry them, and the names the
// records and analytics give reward types.
#include <string_view>

#include "data/BoosterTypes.h"
#include "data/DataTypes.h"

namespace Tillbrook::Game {

struct GameBoostersUtils {
  // The time kind when `time`, else the amount kind; boosterTornadoAmount for any other booster.
  static RewardTypes GetRewardTypeByBoosterType(BoosterType booster, bool time);
  // The booster a booster reward type carries; None for any other type.
  static BoosterType GetBoosterTypeByRewardType(RewardTypes type);
  // The value name of a reward type ("freeLevels", "boosterTornadoTime"); "none" for an unknown one.
  static std::string_view RewardTypeName(RewardTypes type);
};

}  // namespace Tillbrook::Game

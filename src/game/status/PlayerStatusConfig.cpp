/*
 * Holds the load-time rules for the status tables and builds keys for the XP table. The level and
 * rank lookups of PlayerStatusManager rest on the orders demanded here.
 */
#include "game/status/PlayerStatusConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(PlayerStatusConfig)

void PlayerStatusConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<PlayerStatusConfig>& c) {
  c.That(
      "levelRewardsList", &PlayerStatusConfig::levelRewardsList,
      [](const std::vector<RewardsWithCostData>& levels) {
        if (levels.empty() || levels.front().Cost != 0) return false;
        // Costs must rise strictly: 0, 100, 100 is refused, because LevelOfXp takes the last level
        // whose cost fits and could never give the first of two equal ones.
        for (size_t i = 1; i < levels.size(); ++i)
          if (levels[i].Cost <= levels[i - 1].Cost) return false;
        return true;
      },
      "must start at 0 XP and rise level by level");
  c.That(
      "rangCostList", &PlayerStatusConfig::rangCostList,
      [](const std::vector<int32_t>& ranks) {
        if (ranks.empty() || ranks.front() != 0) return false;
        // Equal neighbours pass here, unlike in the level list: 0, 3, 3 is accepted.
        for (size_t i = 1; i < ranks.size(); ++i)
          if (ranks[i] < ranks[i - 1]) return false;
        return true;
      },
      "must start at level 0 and never fall");
  c.That(
      "PlayerStatusXpTable", &PlayerStatusConfig::PlayerStatusXpTable,
      [](const Tillbrook::Game::PlayerStatusXpTable& table) {
        for (const auto& [key, xp] : table)
          if (xp < 0) return false;
        return true;
      },
      "must hold XP of at least 0");
}

namespace PlayerStatusXpKeys {
// A bet of 2 gives "gameX2"; AddPendingXp refuses a key that the XP table lacks.
std::string GameX(int32_t bet) { return "gameX" + std::to_string(bet); }
}  // namespace PlayerStatusXpKeys

}  // namespace Tillbrook::Game

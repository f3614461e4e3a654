#include "economy/buffs/BuffsConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(BuffsConfig)

void BuffsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<BuffsConfig>& c) {
  c.AtLeast("dialogShowsLimitMinutes", &BuffsConfig::dialogShowsLimitMinutes, 0);
  // A strength of no minutes (or fewer) would start a buff that has already ended.
  c.That(
      "configsList", &BuffsConfig::configsList,
      [](const std::vector<BuffConfig>& list) {
        for (const auto& kind : list)
          for (const auto& power : kind.powerConfigs)
            if (power.lengthInMinutes <= 0) return false;
        return true;
      },
      "must give every strength a length of at least one minute");
}

}  // namespace Tillbrook::Game

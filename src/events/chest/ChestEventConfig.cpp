#include "events/chest/ChestEventConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(ChestEventConfig)

void ChestEventConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<ChestEventConfig>& c) {
  // A cycle below 1 would never let a chest start; a countdown of nothing would end it at once.
  c.Range("RepeatIn", &ChestEventConfig::RepeatIn, 1, 1000);
  c.Range("DurationSeconds", &ChestEventConfig::DurationSeconds, 1, 7 * 24 * 3600);
  c.Range("NumberKeys", &ChestEventConfig::NumberKeys, 0, 100);
  c.Range("eachNRewardIsMedium", &ChestEventConfig::eachNRewardIsMedium, 1, 1000);
  c.Range("eachNRewardIsLarge", &ChestEventConfig::eachNRewardIsLarge, 1, 1000);
  for (auto* list : {&Rewards, &TutorialRewards})
    for (auto& r : *list)
      if (r.Count < 1) {
        c.Report("Rewards", "a reward of the chest must give 1 or more");
        r.Count = 1;
      }
}

}  // namespace Tillbrook::Game

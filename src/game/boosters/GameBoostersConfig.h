#pragma once
// The pre-level boosters' numbers, delivered with the configuration bundle ("GameConfigs"): at which
// level each booster unlocks and how many pieces the unlock gives, how many pieces one purchase in
// the level-start dialog gives, and the prolong-session bonus (its booster box, duration and
// thresholds). Without a loaded asset a default one is used: no unlock entries, a bonus of 10 minutes,
// every other number 0.
#include <cstdint>
#include <vector>

#include "data/BoosterTypes.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// Booster to the level number at which it unlocks, in stored order.
using BoostersUnlockMap = SerializableDictionary<BoosterType, int32_t>;

class GameBoostersConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(GameBoostersConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t BonusBoosterDuration = 10;  // minutes carried by the prolong-session reward card
  ::Tillbrook::Game::BoostersUnlockMap BoostersUnlockMap;
  int32_t MinLevelBoosterUnlock = 0;  // reference level for players who already had progress
  int32_t PurchaseAmount = 0;         // pieces one purchase in the level-start dialog gives
  int32_t SampleBoosterDuration = 0;  // not read
  int32_t SampleBoosterCount = 0;     // pieces given when a booster unlocks
  int32_t HoursThresholdBetweenBonuses = 0;
  int32_t StartGladeThreshold = 0;
  std::vector<BoosterType> ProlongSessionBox;

  template <class V>
  void Fields(V& v) {
    TB_F(BonusBoosterDuration);
    TB_F(BoostersUnlockMap);
    TB_F(MinLevelBoosterUnlock);
    TB_F(PurchaseAmount);
    TB_F(SampleBoosterDuration);
    TB_F(SampleBoosterCount);
    TB_F(HoursThresholdBetweenBonuses);
    TB_F(StartGladeThreshold);
    TB_F(ProlongSessionBox);
  }
};

}  // namespace Tillbrook::Game

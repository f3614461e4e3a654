#pragma once
// The vegetables' configuration: the drops on each deck card that carries them, what one pour
// costs, the free drops of a run, the stage tables of the main vegetable (one per tier, the last
// repeating for every later tier), the carrots' reward pools by kind and the golden carrot's odds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "liveops/kits/leaderboards/TournamentConfig.h"

namespace Tillbrook::Game {

// One stage of the main vegetable: reached when the tier's poured drops come to dropsRequired
// (stage 0 is the tier's start, its value the poured count the tier starts from).
struct StageConfig {
  std::vector<RewardData> rewardDatas;
  int32_t dropsRequired = 0;
  int32_t kilograms = 0;
  int32_t pounds = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(rewardDatas);
    TB_F(dropsRequired);
    TB_F(kilograms);
    TB_F(pounds);
  }
};

// The stages of one tier, in order.
struct VegetablesStageConfigs {
  std::vector<StageConfig> _stageConfigs;

  template <class V>
  void Fields(V& v) {
    TB_F(_stageConfigs);
  }
  // Throws std::out_of_range past the last stage.
  const StageConfig& Item(size_t index) const { return _stageConfigs.at(index); }
  const StageConfig& operator[](size_t index) const { return Item(index); }
  int32_t Count() const { return static_cast<int32_t>(_stageConfigs.size()); }
  const StageConfig& Last() const { return _stageConfigs.at(_stageConfigs.size() - 1); }
};

// The pool one reward is drawn from for a harvested carrot of a kind.
struct VegetableRewardConfig {
  std::vector<RewardData> rewardDatas;

  template <class V>
  void Fields(V& v) {
    TB_F(rewardDatas);
  }
};

using VegetableRewardsMap = SerializableDictionary<GrowType, VegetableRewardConfig>;

class VegetablesConfig : public TournamentConfig {
  TB_CONFIG_ASSET(VegetablesConfig)
 public:
  // The most stages a tier may have: the record keeps one mark per stage.
  static constexpr int32_t kMaxStages = 32;

  int32_t DropsPerCard = 20;
  int32_t dropsPerPour = 10;
  int32_t freeInitialDropsAmount = 0;
  std::vector<VegetablesStageConfigs> stageConfigs;
  VegetableRewardsMap vegetableRewardsMap;
  float hardcodedChanceOfGoldenSpawn = 0;
  std::vector<int32_t> goldenCarrotsSpawnPoints;

  template <class V>
  void Fields(V& v) {
    TournamentConfig::Fields(v);
    TB_F(DropsPerCard);
    TB_F(dropsPerPour);
    TB_F(freeInitialDropsAmount);
    TB_F(stageConfigs);
    TB_F(vegetableRewardsMap);
    TB_F(hardcodedChanceOfGoldenSpawn);
    TB_F(goldenCarrotsSpawnPoints);
  }
  // Every tier has 2 to kMaxStages stages whose drops rise from a start of 0 or more; a pour costs 1
  // drop or more; counts are not negative; the golden chance lies in [0, 1]. A bad tier is replaced
  // by the first good one (or a plain table of our own when none is good).
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<VegetablesConfig>& c);

  // The stage table of tier `tryIndex` (the last tier's for every later one).
  const VegetablesStageConfigs& TierStages(int32_t tryIndex) const;
  // The most stages of any tier: the size of the record's stage marks.
  int32_t LargestTierStageCount() const;
  // The table used when the configuration holds no good tier.
  static VegetablesStageConfigs FallbackTier();
};

}  // namespace Tillbrook::Game

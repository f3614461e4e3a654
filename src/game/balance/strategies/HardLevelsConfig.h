#pragma once
// Where hard levels are and how they are played: the first hard-level positions, the gaps that
// continue them cyclically, the outcomes of the first hard levels, one filling of the hard bag and
// the regular level files that hard levels replay. Every list is empty by default (no hard levels).
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class HardLevelsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(HardLevelsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<int32_t> StartPointsMode;     // global level numbers, ascending
  std::vector<int32_t> StartPointModeGaps;  // used cyclically after the last start point
  std::vector<GameBalancers> TutorialBalancers;
  std::vector<GameBalancers> BagBalancers;
  std::vector<int32_t> LevelIds;  // regular level indexes, used cyclically

  template <class V>
  void Fields(V& v) {
    TB_F(StartPointsMode);
    TB_F(StartPointModeGaps);
    TB_F(TutorialBalancers);
    TB_F(BagBalancers);
    TB_F(LevelIds);
  }
  // A configuration that names hard levels but cannot serve them (no level files, no outcomes,
  // positions past the start points without gaps, gaps that do not move forward) is refused: its
  // start points are dropped and there are no hard levels.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<HardLevelsConfig>& c);

  // LevelIds[nextLevel mod count]; -1 without level ids.
  int32_t GetLevelId(int32_t nextLevel) const;
  // A new hard bag for `level` hard levels played: the tutorial outcomes in order (while level is
  // at most their number) followed by a shuffled copy of the bag outcomes.
  std::vector<GameBalancers> GetBalancersList(int32_t level) const;
};

}  // namespace Tillbrook::Game

#pragma once
// The ribbon strategy's configuration: one box of predicted outcomes per glade (element i serves
// glade id i + 1; glades beyond the list use the last box) and the thresholds of the victory lock.
// A box counts how many copies of each outcome one filling of the bag holds, in stored order.
//
// Every box must give at least one outcome a count of 1 or more: a configuration with no boxes, or
// with a box that has nothing to draw, is refused when it loads (its boxes are dropped, which the
// strategy answers with the plain deal and a logged error).
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

using GameBalancersBox = SerializableDictionary<GameBalancers, int32_t>;

class RibbonStrategyConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(RibbonStrategyConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<GameBalancersBox> BalancerBoxes;
  int32_t minFreeHelperAmountToLockVictory = 0;
  int32_t minCoinAmountToLockVictory = 50000;
  int32_t startFromGlade = 3;

  template <class V>
  void Fields(V& v) {
    TB_F(BalancerBoxes);
    TB_F(minFreeHelperAmountToLockVictory);
    TB_F(minCoinAmountToLockVictory);
    TB_F(startFromGlade);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<RibbonStrategyConfig>& c);

  // For 0 <= gladeId < number of boxes that box and its index; otherwise the last box. Nullptr
  // (index -1) without boxes.
  const GameBalancersBox* GetRibbonSettingsForGladeId(int32_t gladeId, int32_t& index) const;

  // Whether a box has something to draw (an outcome with a count of at least 1) and names only
  // outcomes the deal knows.
  static bool IsUsableBox(const GameBalancersBox& box);
  // Whether every box is usable and there is at least one.
  bool HasUsableBoxes() const;
};

}  // namespace Tillbrook::Game

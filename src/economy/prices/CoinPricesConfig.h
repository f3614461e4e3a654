#pragma once
// How the level price grows once the glade table's level price has reached its base value.
#include <cstdint>
#include <string>
#include <vector>

#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class CoinPricesConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CoinPricesConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t PriceBaseValue = 3500;
  int32_t PriceRaise = 100;
  std::vector<int32_t> StepsToRaisePrice;  // completed levels per price step; the last repeats

  template <class V>
  void Fields(V& v) {
    TB_F(PriceBaseValue);
    TB_F(PriceRaise);
    TB_F(StepsToRaisePrice);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CoinPricesConfig>& c);
};

}  // namespace Tillbrook::Game

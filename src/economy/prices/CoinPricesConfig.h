#pragma once
// What coin prices and scaled rewards follow once the glade table's level price has reached its
// base value: the level price's raises, the harvest's raises, the rounding of scaled amounts and
// the helper and booster prices as multiples of the level price.
#include <cstdint>
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// Amount threshold -> rounding step for amounts up to it, in the stored order.
using IntIntMap = SerializableDictionary<std::int32_t, std::int32_t>;

class CoinPricesConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CoinPricesConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t PriceBaseValue = 3500;
  bool IsOnlyBoostersFromLevelPrice = false;
  int32_t HarvestRaise = 100;
  int32_t HarvestRaisePerGlade = 10;
  std::vector<int32_t> StepsToRaiseHarvest;  // completed levels per harvest step; the last repeats
  int32_t PriceRaise = 100;
  std::vector<int32_t> StepsToRaisePrice;  // completed levels per price step; the last repeats
  // A configuration without rounding steps would leave scaled amounts without a step: the default
  // rounds every amount to whole coins, and a stored empty map is refused at load.
  IntIntMap RewardRoundTo{{1, 1}};
  int32_t HelperOrBoosterRoundTo = 250;
  std::vector<double> AddCardsMultipliers{1, 1.075, 1.15};
  std::vector<double> UndoMultipliers{0.7, 0.85, 1};
  std::vector<double> WildCardMultipliers{1.15};
  double BoosterTornadoMultiplier = 3.15;
  double BoosterAddCardsMultiplier = 3.42;
  double BoosterWildCardsMultiplier = 3.71;
  double PiggyMaxReward = 14.3;
  double PiggyMinReward = 4.3;
  double PiggyStep = 0.5;

  template <class V>
  void Fields(V& v) {
    TB_F(PriceBaseValue);
    TB_F(IsOnlyBoostersFromLevelPrice);
    TB_F(HarvestRaise);
    TB_F(HarvestRaisePerGlade);
    TB_F(StepsToRaiseHarvest);
    TB_F(PriceRaise);
    TB_F(StepsToRaisePrice);
    TB_F(RewardRoundTo);
    TB_F(HelperOrBoosterRoundTo);
    TB_F(AddCardsMultipliers);
    TB_F(UndoMultipliers);
    TB_F(WildCardMultipliers);
    TB_F(BoosterTornadoMultiplier);
    TB_F(BoosterAddCardsMultiplier);
    TB_F(BoosterWildCardsMultiplier);
    TB_F(PiggyMaxReward);
    TB_F(PiggyMinReward);
    TB_F(PiggyStep);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CoinPricesConfig>& c);
};

}  // namespace Tillbrook::Game

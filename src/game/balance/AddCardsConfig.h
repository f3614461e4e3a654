#pragma once
// How the predicted-result deal answers extra cards added to the deck: the chances of a new
// outcome by the number of field cards, the rescue of a lost cause, the victory boxes and the
// victories to pick from. One record for bought cards, one for cards given for an ad.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "data/VictoryBox.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class AddCardsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(AddCardsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  float CASE_1 = 0.85f;  // chance of a new outcome with 1 card on the field
  float CASE_2 = 0.5f;   // 2 cards
  float CASE_3 = 0.25f;  // 3 cards
  float CASE_4 = 0.2f;   // 4 or more
  float MinChainLength = 1;
  int32_t MaxUselessAddsThreshold = 0;
  float ChanceToWinInNegativeScenario = 0.85f;
  GameBalancers LoosePredictionInNegativeScenario = GameBalancers::DefeatWith1Or2Cards;
  std::vector<VictoryBox> ExtraCardBoxes;
  std::vector<GameBalancers> VictoryList = {GameBalancers::VictoryWith0Cards, GameBalancers::VictoryWith1Or2Cards,
                                            GameBalancers::VictoryWith4OrMoreCards};

  template <class V>
  void Fields(V& v) {
    TB_F(CASE_1);
    TB_F(CASE_2);
    TB_F(CASE_3);
    TB_F(CASE_4);
    TB_F(MinChainLength);
    TB_F(MaxUselessAddsThreshold);
    TB_F(ChanceToWinInNegativeScenario);
    TB_F(LoosePredictionInNegativeScenario);
    TB_F(ExtraCardBoxes);
    TB_F(VictoryList);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<AddCardsConfig>& c);

  // The first base box with that id, or none.
  const VictoryBox* FindBox(int32_t id) const;
};

class AddCardsConfigsContainer : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(AddCardsConfigsContainer)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::shared_ptr<AddCardsConfig> RegularConfig = std::make_shared<AddCardsConfig>();
  std::shared_ptr<AddCardsConfig> AdsBonusConfig = std::make_shared<AddCardsConfig>();

  template <class V>
  void Fields(V& v) {
    TB_F(RegularConfig);
    TB_F(AdsBonusConfig);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<AddCardsConfigsContainer>& c);

  // The container the round uses when no bundle supplied one: two records of defaults.
  static std::shared_ptr<AddCardsConfigsContainer> MakeDefault() { return std::make_shared<AddCardsConfigsContainer>(); }
};

}  // namespace Tillbrook::Game

#pragma once
// The chest beside the play button: how often a harvest may bring one, how long it waits for its
// keys, how many keys open it and what it may hold.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class ChestEventConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(ChestEventConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  int32_t RepeatIn = 1;
  int32_t DurationSeconds = 300;
  int32_t NumberCards = 6;
  int32_t NumberKeys = 1;
  int32_t NumberKeysPerTime = 1;
  std::vector<ChestRewardData> Rewards;
  std::vector<ChestRewardData> TutorialRewards;
  int32_t eachNRewardIsMedium = 3;
  int32_t eachNRewardIsLarge = 6;
  std::string KeyUIItemName = "KeyIcon";
  std::string KeyResultDialogItemName = "KeysResultDialog";
  std::string GameFieldKeyName = "FlyingChestsKey";
  std::string ChestName = "Chest";

  template <class V>
  void Fields(V& v) {
    TB_F(RepeatIn);
    TB_F(DurationSeconds);
    TB_F(NumberCards);
    TB_F(NumberKeys);
    TB_F(NumberKeysPerTime);
    TB_F(Rewards);
    TB_F(TutorialRewards);
    TB_F(eachNRewardIsMedium);
    TB_F(eachNRewardIsLarge);
    TB_F(KeyUIItemName);
    TB_F(KeyResultDialogItemName);
    TB_F(GameFieldKeyName);
    TB_F(ChestName);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<ChestEventConfig>& c);
};

}  // namespace Tillbrook::Game

#pragma once
// The rewarded-ad placement of one free round on the level-start dialog: offered only to a player
// short of coins and free rounds (the free-round settings' limits), besides the common conditions.
#include <string>
#include <vector>

#include "ads/RewardedAdPlacement.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

class PlayForAdMediator : public BaseAdMediator {
 public:
  static constexpr const char* kPlacementId = "FreeGame";
  static constexpr const char* kRewardSource = "AdvertisementFreeGame";

  std::string PlacementId() const override { return kPlacementId; }
  // The placement's reward: one free round.
  std::vector<RewardData> Rewards() const { return {RewardData{RewardTypes::freeLevels, 1, {}}}; }

 protected:
  void OnInit() override;
};

}  // namespace Tillbrook::Game

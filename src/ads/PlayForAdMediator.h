#pragma once
// The rewarded-ad placement of one free round (see RewardedAdPlacement for when it is available).
#include <vector>

#include "ads/RewardedAdPlacement.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

class PlayForAdMediator : public RewardedAdPlacement {
 public:
  static constexpr const char* kRewardSource = "AdvertisementFreeGame";

  // The placement's reward: one free round.
  std::vector<RewardData> Rewards() const { return {RewardData{RewardTypes::freeLevels, 1, {}}}; }
};

}  // namespace Tillbrook::Game

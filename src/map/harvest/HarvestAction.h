#pragma once
// The harvest's steps on the main action queue, an action class of their own so that the harvest's
// queue plays them in order beside the map's other steps: the state shown ("SHOW_HARVEST_PROGRESS"),
// the crops and coins flying in ("SHOW_COLLECT_HARVEST"), a timed callback ("TIME_INTERVAL_CALLBACK")
// and the notice that the flight is over ("HARVEST_ANIMATION_COMPLETED", which other features wait
// for). Each type's descriptor is in the .cpp.
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "core/BaseAction.h"
#include "data/HarvestRecords.h"

namespace Tillbrook::Game {

class HarvestAction : public BaseAction {
 public:
  static constexpr const char* SHOW_HARVEST_PROGRESS = "SHOW_HARVEST_PROGRESS";
  static constexpr const char* SHOW_COLLECT_HARVEST = "SHOW_COLLECT_HARVEST";
  static constexpr const char* TIME_INTERVAL_CALLBACK = "TIME_INTERVAL_CALLBACK";
  static constexpr const char* HARVEST_ANIMATION_COMPLETED = "HARVEST_ANIMATION_COMPLETED";

  HarvestAction(std::string type, Priority priority, std::any data = {});
};

struct HarvestProgressAnimationData {
  HARVEST_PROGRESS Progress = HARVEST_PROGRESS::NONE;
  bool Idle = true;
  std::function<void()> OnCompleteCallback;
};

struct HarvestCollectAnimationData {
  int32_t RewardCoins = 0;
  std::function<void()> OnCompleteCallback;
};

}  // namespace Tillbrook::Game

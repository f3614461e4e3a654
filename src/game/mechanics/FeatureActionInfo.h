#pragma once
// What a mechanic tells the animations, undo and prices about one action.
#include <any>
#include <cstdint>
#include <map>
#include <string>

#include "game/mechanics/Mechanics.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

struct FeatureActionInfo {
  Platform::Vector2 Position;  // an extra position for drop animations
  Mechanics MechanicsType = Mechanics::NONE;
  std::map<std::string, std::any> MechanicsParamsMap;
  int32_t MechanicsItemId = -1;
  int32_t MechanicsState = -1;
  std::any specialData;
};

}  // namespace Tillbrook::Game

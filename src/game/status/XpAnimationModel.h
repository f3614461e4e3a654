#pragma once
// What the XP pop-up shows: the XP just earned and the screen point it rises from (pixels, origin
// lower-left; z is 0). It is the data of the "XP_GAIN" overlay action.
#include <cstdint>

#include "platform/engine/Math.h"

namespace Tillbrook::Game {

struct XpAnimationModel {
  int32_t XpAmount = 0;
  Platform::Vector3 StartAnchor;
};

}  // namespace Tillbrook::Game

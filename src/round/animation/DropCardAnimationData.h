#pragma once
// The data record of a drop: where the card was, in world space, before it moved.
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

struct DropCardAnimationData {
  Platform::Vector3 originalPosition;
};

}  // namespace Tillbrook::Game

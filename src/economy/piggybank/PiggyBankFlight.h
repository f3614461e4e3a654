#pragma once
// The coins that fly from the map HUD's drop point into the piggy bank's badge after won levels:
// into a jar with room ("FLYING_PIGGY_BANK_COINS"), or bouncing off a full one
// ("FLYING_REBOUND_PIGGY_BANK_COINS"). The flight's step calls `onCollision` when the coins reach
// the badge, or when the flight cannot be played (no target), so that the jar never waits.
#include <cstdint>
#include <functional>

#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game::PiggyBankFlight {

inline constexpr const char* FLYING_PIGGY_BANK_COINS = "FLYING_PIGGY_BANK_COINS";
inline constexpr const char* FLYING_REBOUND_PIGGY_BANK_COINS = "FLYING_REBOUND_PIGGY_BANK_COINS";

struct Data {
  Platform::Handle<Platform::SceneObject> from;    // where the coins start (the HUD's drop point)
  std::function<Platform::SceneObject*()> target;  // where they land (the jar's badge container)
  std::function<void()> onCollision;
  int32_t coins = 0;  // the coins on their way (0 for a bounce)
};

}  // namespace Tillbrook::Game::PiggyBankFlight

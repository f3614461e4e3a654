#pragma once
// The door mechanic: a chain of doors in front of the level's patterns, opened by keys on cards.
// Its model is DoorMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

// The data of a "DOOR_ANIMATION" step: where the collected key's flight starts (the key holder's
// place in the world).
struct FlyingKeyData {
  Platform::Vector3 StartPosition;
};

}  // namespace Tillbrook::Game

namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* SHOW_DOOR_APPEARING_ANIMATION = "SHOW_DOOR_APPEARING_ANIMATION";
inline constexpr const char* DOOR_ANIMATION = "DOOR_ANIMATION";
inline constexpr const char* FLYING_KEY = "FLYING_KEY";
inline constexpr const char* SHOW_DOOR_AND_KEY_MECHANIC_RULES = "SHOW_DOOR_AND_KEY_MECHANIC_RULES";
inline constexpr const char* HIDE_DOOR_AND_KEY_MECHANIC_RULES = "HIDE_DOOR_AND_KEY_MECHANIC_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

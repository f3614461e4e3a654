#pragma once
// The moving pattern mechanic: the field slides as cards leave it.
// Its model is MovingPatternMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* SHOW_MOVING_PATTERN_MECHANIC_RULES = "SHOW_MOVING_PATTERN_MECHANIC_RULES";
inline constexpr const char* HIDE_MOVING_PATTERN_MECHANIC_RULES = "HIDE_MOVING_PATTERN_MECHANIC_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

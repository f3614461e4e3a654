#pragma once
// The random curtains mechanic: curtains laid out by the "CurtainsRandom" template.
// Its model is CurtainsRandomMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* SHOW_CURTAIN_RANDOM_MECHANIC_RULES = "SHOW_CURTAIN_RANDOM_MECHANIC_RULES";
inline constexpr const char* HIDE_CURTAIN_RANDOM_MECHANIC_RULES = "HIDE_CURTAIN_RANDOM_MECHANIC_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

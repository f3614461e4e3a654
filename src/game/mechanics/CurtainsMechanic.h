#pragma once
// The curtains mechanic: curtains over cards, opening and closing by counted turns.
// Its model is CurtainsMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* REMOVE_CURTAIN = "REMOVE_CURTAIN";
inline constexpr const char* SHOW_CURTAIN_MECHANIC_RULES = "SHOW_CURTAIN_MECHANIC_RULES";
inline constexpr const char* HIDE_CURTAIN_MECHANIC_RULES = "HIDE_CURTAIN_MECHANIC_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

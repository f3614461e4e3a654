#pragma once
// The lock mechanic: areas of locks over parts of the field, opened by cards of a colour, suit or rank.
// Its model is LockMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* LOCK_REMOVED = "LOCK_REMOVED";
inline constexpr const char* DROP_EXTRA_LOCK = "DROP_EXTRA_LOCK";
inline constexpr const char* SHOW_LOCK_MECHANIC_RULES = "SHOW_LOCK_MECHANIC_RULES";
inline constexpr const char* HIDE_LOCK_MECHANIC_RULES = "HIDE_LOCK_MECHANIC_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

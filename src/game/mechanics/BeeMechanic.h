#pragma once
// The bee mechanic: one bee moving between bee cards.
// Its model is BeeMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* BEE_HIDDEN = "BEE_HIDDEN";
inline constexpr const char* BEE_FLY_AWAY_ANIMATION = "BEE_FLY_AWAY_ANIMATION";
inline constexpr const char* BEE_FLY_ON_CARD_ANIMATION = "BEE_FLY_ON_CARD_ANIMATION";
inline constexpr const char* BEE_READY_TO_FLY_ANIMATION = "BEE_READY_TO_FLY_ANIMATION";
inline constexpr const char* BEE_IDLE_ANIMATION = "BEE_IDLE_ANIMATION";
inline constexpr const char* BEE_CARD_TOUCH_ANIMATION = "BEE_CARD_TOUCH_ANIMATION";
inline constexpr const char* SHOW_BEE_MECHANIC_LAST_CARD = "SHOW_BEE_MECHANIC_LAST_CARD";
inline constexpr const char* SHOW_BEE_MECHANIC_RULES = "SHOW_BEE_MECHANIC_RULES";
inline constexpr const char* HIDE_BEE_MECHANIC_RULES = "HIDE_BEE_MECHANIC_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

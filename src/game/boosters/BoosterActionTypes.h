#pragma once
// The action types of the boosters and helpers of a round. Each kind's descriptor (undo, end of
// the round) is in BoosterActionTypes.cpp.
namespace Tillbrook::Game::BoosterActionTypes {

inline constexpr const char* ADD_BOOSTER_DICE_CARD = "ADD_BOOSTER_DICE_CARD";
inline constexpr const char* ADD_BOOSTER_TORNADO = "ADD_BOOSTER_TORNADO";
inline constexpr const char* APPLY_BOOSTER_TORNADO = "APPLY_BOOSTER_TORNADO";
inline constexpr const char* APPLY_BOOSTER_EXTRA_CARDS = "APPLY_BOOSTER_EXTRA_CARDS";
inline constexpr const char* APPLY_BOOSTER_WILDCARD = "APPLY_BOOSTER_WILDCARD";

}  // namespace Tillbrook::Game::BoosterActionTypes

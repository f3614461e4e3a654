#pragma once
// The onlysuit card mechanic: cards that carry only a suit and fit every card of it.
// Its model is OnlysuitCardMechanicModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* SHOW_ONLYSUIT_CARD_RULES = "SHOW_ONLYSUIT_CARD_RULES";
inline constexpr const char* HIDE_ONLYSUIT_CARD_RULES = "HIDE_ONLYSUIT_CARD_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

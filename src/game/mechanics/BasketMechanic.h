#pragma once
// The basket mechanic: item cards that fill baskets holding a card.
// Its model is BasketMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* SHOW_BASKET_RULES = "SHOW_BASKET_RULES";
inline constexpr const char* HIDE_BASKET_RULES = "HIDE_BASKET_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

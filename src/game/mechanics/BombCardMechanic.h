#pragma once
// The bomb card mechanic: bomb cards counting down to a detonation that ends the round.
// Its model is BombCardMechanicModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* BOMB_CARD_OPEN_ON_FIELD = "BOMB_CARD_OPEN_ON_FIELD";
inline constexpr const char* BOMB_CARD_DEFUSE_LAST_CHANCE = "BOMB_CARD_DEFUSE_LAST_CHANCE";
// A bomb has finished exploding: the round is lost.
inline constexpr const char* BOMB_HAS_DETONATED = "BOMB_HAS_DETONATED";
inline constexpr const char* SHOW_BOMB_CARD = "SHOW_BOMB_CARD";
inline constexpr const char* SHOW_BOMB_DEFUSE = "SHOW_BOMB_DEFUSE";
inline constexpr const char* SHOW_BOMB_DEFUSE_WILD = "SHOW_BOMB_DEFUSE_WILD";
inline constexpr const char* HIDE_BOMB_DEFUSE = "HIDE_BOMB_DEFUSE";
inline constexpr const char* SHOW_BOMB_USE_WILD = "SHOW_BOMB_USE_WILD";
inline constexpr const char* HIDE_BOMB_USE_WILD = "HIDE_BOMB_USE_WILD";

}  // namespace Tillbrook::Game::MechanicActionTypes

#pragma once
// The net card mechanic: nets over field cards that keep them from being played until removed.
// Its model is NetCardMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
#include <cstdint>

namespace Tillbrook::Game {
// The data of a net cut: the open card the cut spent, so that its undo brings back that very card
// whatever has gone to the cloud since.
struct NetCutData {
  int32_t spentCardId = -1;
};
}  // namespace Tillbrook::Game

namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* REMOVE_NET_FROM_FIELD_CARD = "REMOVE_NET_FROM_FIELD_CARD";
inline constexpr const char* REMOVE_NET = "REMOVE_NET";
inline constexpr const char* REMOVE_NET_BY_FIREWORK = "REMOVE_NET_BY_FIREWORK";
inline constexpr const char* ADD_NET_TO_FIELD_CARD = "ADD_NET_TO_FIELD_CARD";
inline constexpr const char* SHOW_NET_CARD = "SHOW_NET_CARD";
inline constexpr const char* SHOW_NET_CARD_REMOVING = "SHOW_NET_CARD_REMOVING";
inline constexpr const char* HIDE_NET_CARD_REMOVING = "HIDE_NET_CARD_REMOVING";

}  // namespace Tillbrook::Game::MechanicActionTypes

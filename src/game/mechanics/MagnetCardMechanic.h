#pragma once
// The magnet card mechanic: pairs of magnet cards that leave the field together.
// Its model is MagnetCardMechanicModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
#include "platform/engine/Math.h"

namespace Tillbrook::Game {
// The data of a pulled magnet's drop: where the magnet lay before it flew.
struct MagnetDropAnimationData {
  Platform::Vector3 originalPosition;
};
}  // namespace Tillbrook::Game

namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* DROP_SECOND_MAGNET_CARD = "DROP_SECOND_MAGNET_CARD";
inline constexpr const char* SHAKE_LOCKED_MAGNET_CARD_ON_FIELD = "SHAKE_LOCKED_MAGNET_CARD_ON_FIELD";
inline constexpr const char* MAGNET_CARDS_DROP_COMPLETE = "MAGNET_CARDS_DROP_COMPLETE";
inline constexpr const char* SHOW_MAGNET_CARD_RULES = "SHOW_MAGNET_CARD_RULES";
inline constexpr const char* HIDE_MAGNET_CARD_RULES = "HIDE_MAGNET_CARD_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

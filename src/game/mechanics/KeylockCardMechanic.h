#pragma once
// The keylock card mechanic: keylock cards opened by their key cards.
// Its model is KeylockCardMechanicsModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace Tillbrook::Game {
class BaseCard;
// The data of a key's opening of a lock: the key, then the lock, and where each lay (world space)
// when the key was tapped.
struct KeylockAnimationData {
  std::vector<std::shared_ptr<BaseCard>> Cards;
  Platform::Vector3 originalKeyPosition;
  Platform::Vector3 originalLockPosition;
};
}  // namespace Tillbrook::Game

namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* OPEN_KEYLOCK = "OPEN_KEYLOCK";
inline constexpr const char* SHOW_LOCK_KEYLOCK_CARD_RULES = "SHOW_LOCK_KEYLOCK_CARD_RULES";
inline constexpr const char* SHOW_KEY_KEYLOCK_CARD_RULES = "SHOW_KEY_KEYLOCK_CARD_RULES";
inline constexpr const char* HIDE_KEYLOCK_CARD_RULES = "HIDE_KEYLOCK_CARD_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes

#pragma once
// The mechanic kinds. Stored as integers in level files ("MechanicsType") and card features.
#include <cstdint>

namespace Tillbrook::Game {

enum class Mechanics : int32_t {
  NONE = -1,
  LOCK = 0,
  BASKET = 1,
  DOOR = 2,
  MULTIRANK_CARD = 3,
  MAGNET_CARD = 4,
  BEE = 5,
  BONUS_CARD = 6,
  BOMB_CARD = 7,
  KEYLOCK_CARD = 8,
  ONLYSUIT_CARD = 9,
  NET_CARD = 10,
  FIREWORKS = 11,
  GEMHUNT_TIMER = 12,
  WILD_CARD = 13,
  CURTAINS = 14,
  MOVING_PATTERN = 15,
  CURTAINS_RANDOM = 16,
  REWARD_CARD = 17,
  VERTICAL_MOVING_PATTERN = 18,
};

constexpr bool IsKnownMechanics(int32_t value) { return value >= -1 && value <= 18; }

}  // namespace Tillbrook::Game

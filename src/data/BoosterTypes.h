#pragma once
// The pre-level boosters and their states, as the player's records store them (integers).
// Header only: the player's data stores these values.
#include <cstdint>

namespace Tillbrook::Game {

enum class BoosterType : int32_t { None = -1, BoosterTornado = 0, BoosterWildCards = 1, BoosterExtraCards = 2 };

// The state of the stock.
enum class BoosterProfileStatus : int32_t { Empty = 0, InStock = 1, Infinite = 2 };

// The state of a booster for the next level.
enum class BoosterGameStatus : int32_t { Empty = 0, NotInUse = 1, InUse = 2, Infinite = 3, Locked = 4, PurchaseAvailable = 5 };

enum class BoosterRewardType : int32_t { Pieces = 0, Time = 1 };

}  // namespace Tillbrook::Game

#pragma once
// The predicted outcome of a round, chosen before it starts and followed by the deal, and the
// lock a level start may put on that choice.
#include <cstdint>

namespace Tillbrook::Game {

enum class GameBalancers : int32_t {
  None = 0,
  Default = 1,
  Random = 2,
  VictoryWith0Cards = 3,
  VictoryWith1Or2Cards = 4,
  VictoryWith4OrMoreCards = 5,
  DefeatWith1Or2Cards = 6,
  DefeatWith3OrMoreCards = 7,
  DefeatWith5OrMoreCards = 8,
  DefeatWith1Card = 9,
  VictoryWith3Or4Cards = 10,
  VictoryWith10Cards = 11,
  DefeatWith80PercentOfCards = 12,
  DefeatWith70PercentOfCards = 13,
  DefeatWith60PercentOfCards = 14,
  DefeatWith50PercentOfCards = 15,
  DefeatWith40PercentOfCards = 16,
  DefeatWith30PercentOfCards = 17,
  DefeatWith20PercentOfCards = 18,
  DefeatWith10PercentOfCards = 19,
};

enum class GamePredictionLock : int32_t {
  None = 0,
  LockVictory = 1,
  LockDefeat = 2,
  LockVictoryIfPossible = 3,
  LockDefeatIfPossible = 4,
};

}  // namespace Tillbrook::Game

/*
 * Sorts predicted outcomes into wins and losses; None, Default and Random are neither, so both
 * tests return false.
 */
#include "data/GameResult.h"

namespace Tillbrook::Game {

bool GameResult::IsPositivePrediction(GameBalancers b) {
  switch (b) {
    case GameBalancers::VictoryWith0Cards:
    case GameBalancers::VictoryWith1Or2Cards:
    case GameBalancers::VictoryWith4OrMoreCards:
    case GameBalancers::VictoryWith3Or4Cards:
    case GameBalancers::VictoryWith10Cards: return true;
    default: return false;
  }
}

bool GameResult::IsNegativePrediction(GameBalancers b) {
  const auto v = static_cast<int32_t>(b);
  // Values 10 and 11 are victories, so the defeat range must skip them.
  return (v >= 6 && v <= 9) || (v >= 12 && v <= 19);
}

}  // namespace Tillbrook::Game

#pragma once
// The names of the predicted outcomes as logs and analytics spell them ("VictoryWith0Cards").
#include <string_view>

#include "data/GameBalancers.h"

namespace Tillbrook::Game {

// "Unknown" for a value outside the enumeration.
std::string_view GameBalancersName(GameBalancers value);

}  // namespace Tillbrook::Game

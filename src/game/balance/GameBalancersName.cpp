/*
 * Uses the number behind the enumerator as an index into a constant table, so nothing is allocated
 * and the returned views stay valid for the whole run.
 */
#include "game/balance/GameBalancersName.h"

#include <array>

namespace Tillbrook::Game {

std::string_view GameBalancersName(GameBalancers value) {
  // Position is the key: entry 0 is "None", entry 19 the last, so the order must follow the
  // enumerators' numbers.
  static constexpr std::array<std::string_view, 20> kNames = {
      "None",
      "Default",
      "Random",
      "VictoryWith0Cards",
      "VictoryWith1Or2Cards",
      "VictoryWith4OrMoreCards",
      "DefeatWith1Or2Cards",
      "DefeatWith3OrMoreCards",
      "DefeatWith5OrMoreCards",
      "DefeatWith1Card",
      "VictoryWith3Or4Cards",
      "VictoryWith10Cards",
      "DefeatWith80PercentOfCards",
      "DefeatWith70PercentOfCards",
      "DefeatWith60PercentOfCards",
      "DefeatWith50PercentOfCards",
      "DefeatWith40PercentOfCards",
      "DefeatWith30PercentOfCards",
      "DefeatWith20PercentOfCards",
      "DefeatWith10PercentOfCards",
  };
  const auto i = static_cast<int>(value);
  if (i < 0 || i >= static_cast<int>(kNames.size())) return "Unknown";
  return kNames[static_cast<size_t>(i)];
}

}  // namespace Tillbrook::Game

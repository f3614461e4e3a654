#pragma once
// Where the bet's effects show: the screen the player changes the bet on (the map, the round)
// implements it and queues them as its own effects; the bet itself knows no view.
#include <cstdint>

namespace Tillbrook::Game {

class IBetEffects {
 public:
  virtual ~IBetEffects() = default;
  // The hint that the bet is now `bet` (the overlay step "BETS_HINT_POPUP" with the bet as data).
  virtual void ShowBetHint(int32_t bet) = 0;
};

}  // namespace Tillbrook::Game

#pragma once
// A source of mechanics whose levels must be skipped now (the chest event, once shown, holds back
// the levels of its own mechanics).
#include <vector>

#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

class ISkippableLevelMechanics {
 public:
  virtual ~ISkippableLevelMechanics() = default;
  virtual std::vector<Mechanics> GetMechanicExceptions() const = 0;
};

}  // namespace Tillbrook::Game

#pragma once
// A feature whose level numbers the regular level lookup must skip now (the hard levels replay
// theirs, an event may hold some back).
#include <cstdint>
#include <vector>

#include "game/table/GameResult.h"

namespace Tillbrook::Game {

class IHasExceptionLevelList {
 public:
  virtual ~IHasExceptionLevelList() = default;
  virtual std::vector<int32_t> GetExceptions(GameType gameType) const = 0;
};

}  // namespace Tillbrook::Game

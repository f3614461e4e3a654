#pragma once
// A bag of victory flags for added extra cards: drawn from without putting back, refilled from
// its base box when empty. The configured base boxes and the player's own copies share this form.
#include <cstdint>
#include <vector>

#include "data/DataItem.h"

namespace Tillbrook::Game {

struct VictoryBox {
  int32_t Id = 0;
  std::vector<bool> Box;  // true: a victory

  template <class V>
  void Fields(V& v) {
    TB_F(Id);
    TB_F(Box);
  }
  bool operator==(const VictoryBox&) const = default;
};

}  // namespace Tillbrook::Game

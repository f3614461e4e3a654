#pragma once
// What the field asks of the coins-on-cards manager of the round: to put coins on cards once the
// field is laid out, and how many cards it has given coins.
#include <cstdint>
#include <vector>

namespace Tillbrook::Game {

class ICardCoinsManager {
 public:
  virtual ~ICardCoinsManager() = default;
  // `otherPatternIds`: the ids of the patterns that wait for later.
  virtual void PrepareCardsWithCoins(const std::vector<int32_t>& otherPatternIds) = 0;
  virtual int32_t CardsWithCoinsCount() const = 0;
};

}  // namespace Tillbrook::Game

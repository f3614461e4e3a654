#pragma once
// Small level documents for the table tests.
#include <nlohmann/json.hpp>

#include <string>

namespace TableTest {

// A sound three-card level: card 3 (layer 2) covers cards 1 and 2 (layer 1); a deck of three.
inline nlohmann::json SmallLevel() {
  return nlohmann::json::parse(R"({
    "layers": [{"id": 1, "cardIds": [1, 2]}, {"id": 2, "cardIds": [3]}],
    "cards": [
      {"id": 1, "x": -0.8, "y": 1.1, "layerId": 1, "lockedBy": [3]},
      {"id": 2, "x": 0.8, "y": 1.1, "layerId": 1, "lockedBy": [3]},
      {"id": 3, "x": 0.0, "y": 0.0, "layerId": 2, "locks": [1, 2], "open": true}
    ],
    "deck": [{"id": 101}, {"id": 102}, {"id": 103}],
    "animation": [{"cardId": 1, "startX": -1, "index": 0}, {"cardId": 2, "startX": 1, "index": 1},
                  {"cardId": 3, "startX": 0, "index": 2}],
    "purposes": [{"steps": 4, "rewardType": 2, "multiplierType": 2}],
    "prices": {
      "wildCard": {"startedPrice": 100, "maxPrice": 300, "additionalPrice": 50},
      "undo": {"startedPrice": 20, "maxPrice": 60, "additionalPrice": 10},
      "addCards": {"definedSteps": [150, 200]},
      "priceOfLevel": 100
    }
  })");
}

}  // namespace TableTest

#pragma once
// The starter levels: each a covering shape, a deck size, prices, purposes and deal weights.
// Covering is worked out from the card boxes: a card of a higher layer whose box overlaps a card
// of a lower layer covers it, so every design is free of covering cycles by construction.
#include <cstdint>
#include <string>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Tools {

struct Spot {
  float x = 0, y = 0;
  int32_t layer = 1;
  float rotation = 0;
  Game::CARD_TYPE type = Game::CARD_TYPE::REGULAR_CARD;
  int32_t additionalCards = 0;  // bonus cards: cards added to the deck
  int32_t pattern = -1;         // -1: the level has no patterns
};

struct Design {
  std::string name;
  std::vector<Spot> spots;
  int32_t deckSize = 24;
  int32_t backgroundId = 0;
  int32_t priceTier = 1;   // scales the level's prices
  int32_t purposeSet = 0;  // which streak purposes
  int32_t balanceSet = 0;  // which deal weights
  int32_t doorKeys = 0;    // > 0: one door per pattern, this many keys for each but the last
  bool learning = false;
};

// The hand-made starter levels (level_1 to level_16).
std::vector<Design> StarterDesigns();

// The map road: the glades' level counts, in map order (glade 1 first).
const std::vector<int32_t>& GladeLevelCounts();
// Every level of the map road: the starter levels, then generated levels for the later glades, each
// glade's harder than the one before (more cards, a smaller deck, stingier deal weights). No two
// levels share a covering shape.
std::vector<Design> MapRoadDesigns();
// The level of a design: cards numbered from 1 in spot order, covering from the boxes.
Game::LevelModelPtr BuildLevel(const Design& design);

}  // namespace Tillbrook::Tools

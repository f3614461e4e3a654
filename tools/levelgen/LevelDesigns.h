#pragma once
// The starter levels: each a covering shape, a deck size, prices, purposes and deal weights.
// Covering is worked out from the card boxes: a card of a higher layer whose box overlaps a card
// of a lower layer covers it, so every design is free of covering cycles by construction.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/mechanics/Mechanics.h"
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
  Game::Mechanics teaches = Game::Mechanics::NONE;  // the mechanic this level introduces
  // False: the level is kept as designed, not tuned (the opening level: the round's tests read its
  // deck).
  bool tuned = true;
  int32_t kindness = -1;  // >= 0: deal weights from this kindness instead of the balance set
  // Mechanics put on the built level (MechanicDressing.h), each with its card count.
  std::vector<std::pair<Game::Mechanics, int32_t>> dressing = {};
};

// A mechanic the road teaches: its tutorial level brings in the first cards of the kind; from
// `firstUse` on (0: never), every `every`th generated level carries `perLevel` of them. A kind
// placed by card type alone names its type; the others (REGULAR_CARD) are dressed onto the level.
struct Lesson {
  Game::Mechanics mechanic;
  Game::CARD_TYPE type;
  int32_t level;     // the tutorial level (a level of the road)
  int32_t cards;     // how many of the kind the tutorial level shows
  int32_t firstUse;  // the first later level that uses the kind
  int32_t every;
  int32_t perLevel;
};

// The mechanics the road teaches, by tutorial level: every mechanic a player learns.
const std::vector<Lesson>& Lessons();

// The difficulty a level is tuned to: the share of rounds (0..1) the greedy and the values-aware
// player win with the level's own deal, the two taken together. Falls smoothly from the first level of the road to the last; a
// tutorial level sits above the road so the new kind is met in an easy round.
double TargetWinRate(int32_t levelNumber, bool tutorial);

// The knobs the tuning turns: how kind the deal is, as a percentage (100: a drawn card fits an open
// field card four times in five; 0: it is mostly random), and, for shapes too hard even for the
// kindest deal, extra deck cards (up to a deck of 30). Easiest first.
struct Rung {
  int32_t kindness;
  int32_t extraDeck = 0;
};
const std::vector<Rung>& DifficultyLadder();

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

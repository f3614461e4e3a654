#pragma once
// The layout rules a level designer's tools share: which card covers which (from the card boxes),
// how deep each field card lies under others, and the checks a level pack must pass before it
// ships (the game's own level checks, then the layout's).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

// Two cards of one pattern cover each other when their boxes, a little inside the drawn card,
// overlap: the one of the higher layer covers the other.
struct CoverBox {
  static constexpr float kAcross = 1.5f;  // a card is 1.6 wide
  static constexpr float kUpDown = 2.1f;  // and 2.2 high
};
bool BoxesOverlap(const CardModel& a, const CardModel& b);

// Rebuilds every field card's lockedBy and locks from the boxes, each pair entered on both cards
// so the two lists mirror each other. Overlapping cards of one layer cover neither; each pair is
// listed in `sameLayer` (may be none) as "layer L: cards A and B".
void ComputeCovering(LevelModel& level, std::vector<std::string>* sameLayer);

// The field cards by covering depth: depth 0 holds the cards nothing covers, depth d the cards
// whose longest chain of covering cards above them is d long; ids in field order. A covering
// cycle has no depth: `cycle` then names the cards on it and the map is empty.
struct DepthGroups {
  std::map<int32_t, std::vector<int32_t>> byDepth;
  std::vector<int32_t> cycle;
};
DepthGroups GetCardsByLayers(const LevelModel& level);

// Every finding of one level file, each "<file>: <finding>"; empty for a sound level.
std::vector<std::string> LintLevel(const std::string& fileName, const std::string& text);

// A level document in the layout of the shipped files: one member a line, one card a line.
std::string LayoutLevelText(const nlohmann::ordered_json& level);

}  // namespace Tillbrook::Game

#pragma once
// Table order of cards, for walking them left to right or bottom to top.
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

// By x ascending, then y ascending.
struct SorterCardPosition {
  bool operator()(const CardPtr& a, const CardPtr& b) const {
    const auto& ma = *a->Model();
    const auto& mb = *b->Model();
    if (ma.x != mb.x) return ma.x < mb.x;
    return ma.y < mb.y;
  }
};

// By y ascending, then x ascending.
struct SorterCardYPosition {
  bool operator()(const CardPtr& a, const CardPtr& b) const {
    const auto& ma = *a->Model();
    const auto& mb = *b->Model();
    if (ma.y != mb.y) return ma.y < mb.y;
    return ma.x < mb.x;
  }
};

}  // namespace Tillbrook::Game

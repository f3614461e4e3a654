#pragma once
// How a bomb in danger gets a chance to be played: the chance of help by the ticks a bomb has
// taken, and the search for a short run of playable field cards from the open card to the bomb
// (cards without a value may take either neighbour rank of the card before them).
#include <cstdint>
#include <vector>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game::BombDealSupport {

// The chance of help after `ticksTaken` ticks (0, 1, 2, 3, 4 or more): 0.05, 0.1, 0.2, 0.4, 0.8.
float ChanceByTicks(int32_t ticksTaken);

struct ChainSearchStats {
  int64_t nodes = 0;  // cards tried as the next card of a run
};

// The shortest run that starts after `card`, uses each candidate at most once and ends with
// `endCard`; of equally short runs the first found (in candidate order, lower rank first for a
// card without a value). Empty when `endCard` cannot be reached within `maxIteration` cards.
// Cards without a value are tried with each neighbour rank (and a drawn suit) and left without a
// value again: the run names them, the deal fills them. Branches that cannot beat the shortest
// run found so far are not searched (they could not change the answer).
CardList FindChain(const CardPtr& card, const CardList& candidates, const CardPtr& endCard, int32_t maxIteration = 7,
                   ChainSearchStats* stats = nullptr);

}  // namespace Tillbrook::Game::BombDealSupport

#pragma once
// Runs of neighbour cards: depth-limited searches for the longest run of cards that continues a
// start card, each card fitting the one before it by the tap rules, optionally with one step
// that skips a rank. The searches that need the round (the available cards, the open deck, the
// shoe) are operations of GameBalanceManager; these need nothing but the cards.
#include <cstdint>
#include <vector>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

// The default depth limit: a run continues its start card by at most this many cards.
inline constexpr int32_t kMaxIterationForChain = 7;

// The longest run that continues `card` with cards of `openedCards`, without `card` itself; of
// two equally long runs the one found first (in slot order) wins. Empty slots and dead cards are
// skipped. A card used higher up the run is hidden from the deeper steps by clearing its slot; every
// slot is restored before the call returns. `countOfIteration` is the depth to start at (0), and
// `maxIteration` the depth limit when positive (else kMaxIterationForChain).
CardList FindChain(const CardPtr& card, CardList& openedCards, int32_t countOfIteration = 0, int32_t maxIteration = 0);

// The same, where one step may instead skip a rank while `filledGap` is false (a wild card or a
// card without rank on such a step takes the gap too). `filledGap` is set for the steps below a
// gap and comes back as it was given.
CardList FindChainWithOneGap(const CardPtr& card, CardList& openedCards, bool& filledGap, int32_t countOfIteration = 0,
                             int32_t maxIterations = 0);

// The run headed by a multirank card, else `defaultList`; an empty list when there are no runs.
// Sorts `chains` in place (multirank-headed runs first, otherwise in the order they had).
CardList GetMajorChain(std::vector<CardList>& chains, CardList defaultList);

}  // namespace Tillbrook::Game

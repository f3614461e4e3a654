#pragma once
// Orders of lists of runs (each run a list of cards) for the chain searches.
#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"

namespace Tillbrook::Game {

// Shortest runs first.
struct SorterChains {
  static int Compare(const CardList& first, const CardList& second) {
    if (first.size() < second.size()) return -1;
    if (first.size() > second.size()) return 1;
    return 0;
  }
  bool operator()(const CardList& first, const CardList& second) const { return Compare(first, second) < 0; }
};

// Runs headed by a multirank card first.
struct MajorityCardSorter {
  static int GetCardPriority(const CardModel& cardModel) { return cardModel.cardType == CARD_TYPE::MULTIRANK_CARD ? 1 : 0; }
  static int Compare(const CardList& first, const CardList& second) {
    const int a = HeadPriority(first);
    const int b = HeadPriority(second);
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
  }
  bool operator()(const CardList& first, const CardList& second) const { return Compare(first, second) < 0; }

 private:
  // An empty run, or one headed by a missing card, ranks with the plain ones.
  static int HeadPriority(const CardList& chain) {
    if (chain.empty() || !chain.front() || !chain.front()->Model()) return 0;
    return GetCardPriority(*chain.front()->Model());
  }
};

}  // namespace Tillbrook::Game

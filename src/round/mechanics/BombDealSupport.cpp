/*
 * Finds the shortest run of cards that leads from a given card to a target card, and supplies the
 * chance table for offering such help. FindChain hands its input to a Search object that lives for
 * one call and explores depth first, cutting branches that cannot beat the best run so far. Cards
 * without a value act as wildcards; the search writes trial values into their models and puts the
 * old ones back.
 */
#include "round/mechanics/BombDealSupport.h"

#include <algorithm>
#include <array>

#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "game/table/GameRules.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game::BombDealSupport {

// The input is clamped to the table: 0 ticks give 0.05, 2 give 0.2, and 4 or more give 0.8.
float ChanceByTicks(int32_t ticksTaken) {
  static constexpr std::array<float, 5> kChanceByMoves = {0.05f, 0.1f, 0.2f, 0.4f, 0.8f};
  return kChanceByMoves[static_cast<size_t>(std::clamp(ticksTaken, 0, 4))];
}

namespace {

class Search {
 public:
  Search(CardList slots, const CardPtr& endCard, int32_t maxIteration, ChainSearchStats* stats)
      : slots_(std::move(slots)), end_(endCard.get()), max_(maxIteration), stats_(stats) {}

  // The best run after `card`, found at `depth`; `best_` is the length (from the start) of the
  // shortest run found anywhere so far.
  CardList Find(const CardPtr& card, int32_t depth) {
    CardList result;
    // The depth equals the number of cards already placed, so a limit of 7 allows depths 0 to 6.
    if (depth >= max_ || slots_.empty()) return result;
    // A run through here is at least depth + 1 long: it cannot beat a run of that length or less.
    if (best_ > 0 && best_ <= depth + 1) return result;
    for (size_t i = 0; i < slots_.size(); ++i) {
      CardPtr c2 = slots_[i];
      if (!c2 || !c2->Model()) continue;
      CardModel& m2 = *c2->Model();
      // A card can follow if its rank neighbours the previous one, or if it has no value yet and
      // can take one.
      if (!(GameRules::AreNeighbors(m2, *card->Model()) || !m2.HasValue())) continue;
      if (stats_) ++stats_->nodes;
      CardList chain;
      if (slots_.size() > 1) {
        // The slot is emptied during the recursion so that the card cannot follow itself, and
        // refilled afterwards for the other branches.
        slots_[i] = nullptr;
        if (m2.HasValue()) {
          chain = Find(c2, depth + 1);
        } else {
          const CardValuePtr saved = m2.cardValue;
          const CARD_RANK from = card->Model()->cardValue ? card->Model()->cardValue->rank : CARD_RANK::NONE;
          // Each rank that may follow the previous card is tried in turn, and the shortest
          // continuation that reaches the target is kept.
          for (CARD_RANK rank : GameRules::GetNeighbors(from)) {
            m2.cardValue = std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(Platform::Random::Range(1, 5)), rank);
            CardList chain2 = Find(c2, depth + 1);
            if (Contains(chain2) && (chain.empty() || chain.size() > chain2.size())) chain = std::move(chain2);
          }
          m2.cardValue = saved;  // the card's own (empty) value again
        }
        slots_[i] = c2;
      }
      chain.insert(chain.begin(), c2);
      if (Contains(chain) && (result.empty() || result.size() > chain.size())) {
        result = chain;
        // Cards placed before this point plus the run from here: depth 2 with a chain of 3 makes
        // 5.
        const int32_t total = depth + static_cast<int32_t>(chain.size());
        if (best_ == 0 || total < best_) best_ = total;
      }
    }
    return result;
  }

 private:
  bool Contains(const CardList& chain) const {
    return std::any_of(chain.begin(), chain.end(), [this](const CardPtr& c) { return c.get() == end_; });
  }

  CardList slots_;
  const BaseCard* end_;
  int32_t max_;
  ChainSearchStats* stats_;
  int32_t best_ = 0;
};

}  // namespace

// The returned run leaves out the starting card. It is empty when an input is missing or the
// target cannot be reached within the limit.
CardList FindChain(const CardPtr& card, const CardList& candidates, const CardPtr& endCard, int32_t maxIteration,
                   ChainSearchStats* stats) {
  if (!card || !card->Model() || !endCard) return {};
  Search search(candidates, endCard, maxIteration, stats);
  return search.Find(card, 0);
}

}  // namespace Tillbrook::Game::BombDealSupport

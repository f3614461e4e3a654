#include "game/table/ChainSearch.h"

#include <algorithm>
#include <memory>

#include "game/table/CardModel.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

namespace {

// The chain search over a fixed candidate list: which candidate fits on which is worked out once,
// the used cards are marked in place instead of copying the list at every step.
class ChainSearch {
 public:
  ChainSearch(const std::vector<const CardModel*>& candidates, int32_t maxLength)
      : n_(candidates.size()), maxLength_(maxLength), fits_(n_ * n_), used_(n_, 0) {
    for (size_t a = 0; a < n_; ++a)
      for (size_t b = 0; b < n_; ++b) fits_[a * n_ + b] = a != b && GameRules::AreNeighbors(*candidates[a], *candidates[b]);
  }

  // The longest chain after candidate `from`, which stands at `depth` cards already.
  int32_t Longest(size_t from, int32_t depth, int32_t free) {
    const int32_t bound = std::min(maxLength_ - depth, free);
    if (bound <= 0) return 0;
    int32_t best = 0;
    for (size_t c = 0; c < n_; ++c) {
      if (used_[c] || !fits_[from * n_ + c]) continue;
      used_[c] = 1;
      const int32_t length = 1 + Longest(c, depth + 1, free - 1);
      used_[c] = 0;
      if (length > best) best = length;
      if (best == bound) break;  // nothing later can be strictly longer
    }
    return best;
  }

  void Use(size_t c, bool on) { used_[c] = on ? 1 : 0; }

 private:
  size_t n_;
  int32_t maxLength_;
  std::vector<char> fits_;
  std::vector<char> used_;
};

}  // namespace

ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
  ChainChoice choice;
  if (candidates.empty() || maxLength <= 0) return choice;
  const int32_t n = static_cast<int32_t>(candidates.size());
  const int32_t bound = std::min(maxLength, n);
  std::unique_ptr<ChainSearch> search;
  for (int32_t c = 0; c < n; ++c) {
    if (!GameRules::AreNeighbors(from, *candidates[static_cast<size_t>(c)])) continue;
    if (!search) search = std::make_unique<ChainSearch>(candidates, maxLength);
    search->Use(static_cast<size_t>(c), true);
    const int32_t length = 1 + search->Longest(static_cast<size_t>(c), 1, n - 1);
    search->Use(static_cast<size_t>(c), false);
    if (length > choice.length) choice = {c, length};
    if (choice.length == bound) break;
  }
  return choice;
}

}  // namespace Tillbrook::Game

#include "game/table/LongestChain.h"

#include <algorithm>
#include <memory>

#include "game/table/CardModel.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

namespace {

// The chain search over a fixed candidate list: which candidate fits on which is worked out once,
// per class of cards that fit the same cards. Cards of one class are interchangeable in a chain
// (swap the two), so below its first card a chain is searched over the classes and how many
// unused cards each still has, following only the classes that fit; only the first card of the
// chain is a particular candidate. The buffers are kept from one search to the next, as the bot
// searches at every turn.
class ChainSearch {
 public:
  void Reset(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
    n_ = candidates.size();
    maxLength_ = maxLength;
    // A card without a rank fits by suit, so the suit tells classes apart only when one is there.
    bool suitMatters = IsRankless(from);
    for (size_t i = 0; i < n_ && !suitMatters; ++i) suitMatters = IsRankless(*candidates[i]);
    keys_.clear();
    models_.clear();
    class_.resize(n_);
    for (size_t i = 0; i < n_; ++i) class_[i] = ClassOf(*candidates[i], suitMatters);
    fromClass_ = ClassOf(from, suitMatters);
    classes_ = keys_.size();
    fits_.resize(classes_ * classes_);
    next_.resize(classes_ * classes_);
    nextCount_.assign(classes_, -1);
    left_.assign(classes_, 0);
    for (size_t i = 0; i < n_; ++i) ++left_[static_cast<size_t>(class_[i])];
    Row(static_cast<size_t>(fromClass_));
  }

  bool FitsFrom(size_t c) const { return fits_[static_cast<size_t>(fromClass_) * classes_ + static_cast<size_t>(class_[c])]; }
  int32_t ClassOfCandidate(size_t c) const { return class_[c]; }
  size_t Classes() const { return classes_; }

  // The longest chain after candidate `from`, which stands at `depth` cards already, with `free`
  // unused candidates.
  int32_t Longest(size_t from, int32_t depth, int32_t free) { return LongestAfter(class_[from], depth, free); }

  void Use(size_t c, bool on) { left_[static_cast<size_t>(class_[c])] += on ? -1 : 1; }

 private:
  // Which classes fit onto class `a`, asked of the table's rule the first time the search stands
  // on a card of it; the offset of its row.
  size_t Row(size_t a) {
    const size_t row = a * classes_;
    if (nextCount_[a] >= 0) return row;
    int32_t count = 0;
    for (size_t b = 0; b < classes_; ++b) {
      const bool fits = GameRules::AreNeighbors(*models_[a], *models_[b]);
      fits_[row + b] = fits;
      if (fits) next_[row + static_cast<size_t>(count++)] = static_cast<int32_t>(b);
    }
    nextCount_[a] = count;
    return row;
  }

  int32_t LongestAfter(int32_t cls, int32_t depth, int32_t free) {
    const int32_t bound = std::min(maxLength_ - depth, free);
    if (bound <= 0) return 0;
    int32_t best = 0;
    const size_t row = Row(static_cast<size_t>(cls));
    const int32_t count = nextCount_[static_cast<size_t>(cls)];
    for (int32_t j = 0; j < count; ++j) {
      const int32_t k = next_[row + static_cast<size_t>(j)];
      int32_t& left = left_[static_cast<size_t>(k)];
      if (left == 0) continue;
      --left;
      const int32_t length = 1 + LongestAfter(k, depth + 1, free - 1);
      ++left;
      if (length > best) best = length;
      if (best == bound) break;  // nothing later can be strictly longer
    }
    return best;
  }

  // What AreNeighbors reads of a card.
  struct Key {
    int32_t kind = 0;  // 0 keylock, 1 wild, 2 no complete value, 3 a value
    int32_t rank = 0;
    int32_t suit = 0;
    bool operator==(const Key&) const = default;
  };
  static bool IsRankless(const CardModel& m) {
    return m.cardType != CARD_TYPE::KEYLOCK_CARD && m.cardType != CARD_TYPE::WILD_CARD && m.cardValue &&
           m.cardValue->HasValues() && m.cardValue->rank == CARD_RANK::NONE;
  }
  static Key KeyOf(const CardModel& m, bool suitMatters) {
    if (m.cardType == CARD_TYPE::KEYLOCK_CARD) return {0};
    if (m.cardType == CARD_TYPE::WILD_CARD) return {1};
    if (!m.cardValue || !m.cardValue->HasValues()) return {2};
    const CARD_RANK rank = m.cardValue->rank;
    const bool suit = suitMatters || rank == CARD_RANK::NONE;
    return {3, static_cast<int32_t>(rank), suit ? static_cast<int32_t>(m.cardValue->suit) : 0};
  }
  int32_t ClassOf(const CardModel& m, bool suitMatters) {
    const Key key = KeyOf(m, suitMatters);
    for (size_t c = 0; c < keys_.size(); ++c)
      if (keys_[c] == key) return static_cast<int32_t>(c);
    keys_.push_back(key);
    models_.push_back(&m);
    return static_cast<int32_t>(keys_.size() - 1);
  }

  size_t n_ = 0;
  int32_t maxLength_ = 0;
  size_t classes_ = 0;
  int32_t fromClass_ = 0;
  std::vector<Key> keys_;                 // per class
  std::vector<const CardModel*> models_;  // one card of each class
  std::vector<int32_t> class_;            // per candidate
  std::vector<char> fits_;                // per pair of classes
  std::vector<int32_t> next_;             // per class, the classes that fit onto it, in class order
  std::vector<int32_t> nextCount_;        // per class; -1 until its row is asked
  std::vector<int32_t> left_;             // per class, its candidates not on the chain
};

}  // namespace

ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
  ChainChoice choice;
  if (candidates.empty() || maxLength <= 0) return choice;
  thread_local ChainSearch search;
  search.Reset(from, candidates, maxLength);
  const int32_t n = static_cast<int32_t>(candidates.size());
  const int32_t bound = std::min(maxLength, n);
  // Candidates of one class head chains of one length: only the first of each is searched.
  thread_local std::vector<char> tried;
  tried.assign(search.Classes(), 0);
  for (int32_t c = 0; c < n; ++c) {
    const auto slot = static_cast<size_t>(c);
    if (!search.FitsFrom(slot)) continue;
    const auto k = static_cast<size_t>(search.ClassOfCandidate(slot));
    if (tried[k]) continue;
    tried[k] = 1;
    search.Use(slot, true);
    const int32_t length = 1 + search.Longest(slot, 1, n - 1);
    search.Use(slot, false);
    if (length > choice.length) choice = {c, length};
    if (choice.length == bound) break;
  }
  return choice;
}

}  // namespace Tillbrook::Game

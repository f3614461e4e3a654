#include "game/table/LongestChain.h"

#include <algorithm>
#include <array>

#include "game/table/CardModel.h"
#include "game/table/FitKey.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

namespace {

// The chain search over one candidate list. Cards of one key fit the same cards and are
// interchangeable in a chain (swap the two), so below its first card a chain is searched over the
// keys and how many unused cards each still has, following only the keys that fit; only the first
// card of the chain is a particular candidate. Which keys fit onto which is asked of the table's
// rule once per pair of keys, on one card of each, and kept for every later search: the answer
// depends on the keys alone, and the bot searches at every turn.
class ChainSearch {
 public:
  // False when a card has a value outside the enums, which has no key number.
  bool Reset(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
    maxLength_ = maxLength;
    // A card without a rank fits by suit, so the suit tells keys apart only when one is there.
    // Such cards are rare: the keys are filed without the suit, and filed again with it when the
    // first filing met one.
    bool rankless = false;
    if (!File(from, candidates, false, rankless)) return false;
    if (rankless && !File(from, candidates, true, rankless)) return false;
    nonEmpty_ = present_;
    Learn(fromIndex_);
    fromFits_ = fits_[fromIndex_] & present_;
    // Every key of the list asked against the others now, so that the search reads its rows as
    // they stand. A list whose keys were all in the last list asked has nothing new to ask.
    if (!present_.Without(askedTogether_).Empty()) {
      present_.ForEach([this](size_t k) { Learn(k); });
      askedTogether_ = present_;
    }
    return true;
  }

  // The keys of the list that fit onto the open card.
  const KeyMask& FromFits() const { return fromFits_; }
  size_t KeyOfCandidate(size_t c) const { return keyOf_[c]; }

  // The longest chain after candidate `c`, which stands at `depth` cards already, with `free`
  // unused candidates.
  int32_t Longest(size_t c, int32_t depth, int32_t free) { return LongestAfter(keyOf_[c], depth, free); }

  void Use(size_t c, bool on) {
    const size_t k = keyOf_[c];
    left_[k] += on ? -1 : 1;
    if (left_[k] > 0)
      nonEmpty_.Set(k);
    else
      nonEmpty_.Clear(k);
  }

 private:
  // The keys of `from` and the candidates counted; `rankless` tells whether a card has a value
  // without a rank. False when a card's key has no number.
  bool File(const CardModel& from, const std::vector<const CardModel*>& candidates, bool suitMatters, bool& rankless) {
    present_.ForEach([this](size_t k) { left_[k] = 0; });
    present_ = {};
    const FitKey fromKey = KeyOf(from, suitMatters);
    rankless = fromKey.Rankless();
    if (!HasKeyIndex(fromKey)) return false;
    fromIndex_ = KeyIndex(fromKey);
    models_[fromIndex_] = &from;
    // The walk keeps the list, its keys and the set in locals: it runs at every turn.
    const size_t n = candidates.size();
    const CardModel* const* cards = candidates.data();
    keyOf_.resize(n);
    size_t* keys = keyOf_.data();
    KeyMask present;
    bool anyRankless = rankless;
    bool numbered = true;
    for (size_t i = 0; i < n; ++i) {
      const FitKey key = KeyOf(*cards[i], suitMatters);
      anyRankless = anyRankless || key.Rankless();
      if (!HasKeyIndex(key)) {
        numbered = false;
        break;
      }
      const size_t k = KeyIndex(key);
      keys[i] = k;
      if (!present.Has(k)) models_[k] = cards[i];
      present.Set(k);
      ++left_[k];
    }
    present_ = present;  // also after a card without a number: the next filing clears its counts
    rankless = anyRankless;
    return numbered;
  }

  // Asks the table's rule which keys of this list fit onto key `a` (a card of `a` is in models_),
  // for the keys not asked against `a` before.
  void Learn(size_t a) {
    const KeyMask unknown = present_.Without(known_[a]);
    if (unknown.Empty()) return;
    unknown.ForEach([&](size_t b) {
      if (GameRules::AreNeighbors(*models_[a], *models_[b])) fits_[a].Set(b);
    });
    known_[a] = known_[a] | unknown;
  }

  int32_t LongestAfter(size_t key, int32_t depth, int32_t free) {
    const int32_t bound = std::min(maxLength_ - depth, free);
    if (bound <= 0) return 0;
    int32_t best = 0;
    // Only keys that still have a card are visited.
    (fits_[key] & nonEmpty_).ForEach([&](size_t k) {
      if (--left_[k] == 0) nonEmpty_.Clear(k);
      const int32_t length = 1 + LongestAfter(k, depth + 1, free - 1);
      if (left_[k]++ == 0) nonEmpty_.Set(k);
      best = std::max(best, length);
      return best == bound;  // nothing later can be strictly longer
    });
    return best;
  }

  int32_t maxLength_ = 0;
  std::vector<size_t> keyOf_;                           // per candidate
  std::array<const CardModel*, kKeyIndices> models_{};  // per key of this list: one card of it
  std::array<int32_t, kKeyIndices> left_{};             // per key: its candidates not on the chain
  KeyMask present_;                                     // the keys of this list
  KeyMask nonEmpty_;                                    // the keys that still have a card
  KeyMask fromFits_;                                    // the keys that fit onto the open card
  size_t fromIndex_ = 0;                                // the open card's key
  // Kept from search to search: per key, the keys asked against it and those that fit onto it.
  std::array<KeyMask, kKeyIndices> known_{};
  std::array<KeyMask, kKeyIndices> fits_{};
  // Keys each asked against all the others: the keys of the last list whose rows were completed.
  KeyMask askedTogether_;
};

// The same answer card by card, for a list with a card the keys cannot number.
int32_t PlainLongest(const CardModel& from, const std::vector<const CardModel*>& candidates, std::vector<char>& used,
                     int32_t depth, int32_t maxLength) {
  if (depth >= maxLength) return 0;
  int32_t best = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (used[i] || !GameRules::AreNeighbors(from, *candidates[i])) continue;
    used[i] = 1;
    best = std::max(best, 1 + PlainLongest(*candidates[i], candidates, used, depth + 1, maxLength));
    used[i] = 0;
    if (best == maxLength - depth) break;
  }
  return best;
}

}  // namespace

ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
  ChainChoice choice;
  if (candidates.empty() || maxLength <= 0) return choice;
  const int32_t n = static_cast<int32_t>(candidates.size());
  const int32_t bound = std::min(maxLength, n);
  thread_local ChainSearch search;
  if (!search.Reset(from, candidates, maxLength)) {
    std::vector<char> used(candidates.size(), 0);
    for (int32_t c = 0; c < n; ++c) {
      const auto slot = static_cast<size_t>(c);
      if (!GameRules::AreNeighbors(from, *candidates[slot])) continue;
      used[slot] = 1;
      const int32_t length = 1 + PlainLongest(*candidates[slot], candidates, used, 1, maxLength);
      used[slot] = 0;
      if (length > choice.length) choice = {c, length};
      if (choice.length == bound) break;
    }
    return choice;
  }
  // Candidates of one key head chains of one length: only the first of each is searched, and
  // the walk ends once every key that fits onto the open card has been tried.
  KeyMask untried = search.FromFits();
  for (int32_t c = 0; c < n && !untried.Empty(); ++c) {
    const auto slot = static_cast<size_t>(c);
    const size_t k = search.KeyOfCandidate(slot);
    if (!untried.Has(k)) continue;
    untried.Clear(k);
    search.Use(slot, true);
    const int32_t length = 1 + search.Longest(slot, 1, n - 1);
    search.Use(slot, false);
    if (length > choice.length) choice = {c, length};
    if (choice.length == bound) break;
  }
  return choice;
}

}  // namespace Tillbrook::Game

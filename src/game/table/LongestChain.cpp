#include "game/table/LongestChain.h"

#include <algorithm>

#include "game/table/CardModel.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

namespace {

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

bool ChainPicker::FileWithSuits() {
  present_ = {};
  const FitKey fromKey = KeyOf(*from_, true);
  if (!HasKeyIndex(fromKey)) return false;
  fromIndex_ = KeyIndex(fromKey);
  models_[fromIndex_] = from_;
  for (Filed& f : filed_) {
    const FitKey key = KeyOf(*f.card, true);
    if (!HasKeyIndex(key)) return false;
    f.key = KeyIndex(key);
    Count(f.key, *f.card);
  }
  return true;
}

void ChainPicker::Ask(size_t a, const KeyMask& unknown) {
  unknown.ForEach([&](size_t b) {
    if (GameRules::AreNeighbors(*models_[a], *models_[b])) fits_[a].Set(b);
  });
  known_[a] = known_[a] | unknown;
}

int32_t ChainPicker::LongestAfter(size_t key, int32_t depth, int32_t free) {
  const int32_t bound = std::min(maxLength_ - depth, free);
  if (bound <= 0) return 0;
  // Only keys that still have a card are visited.
  const KeyMask next = fits_[key] & nonEmpty_;
  if (next.Empty()) return 0;
  if (bound == 1) return 1;  // any card that fits is the longest chain left
  int32_t best = 0;
  next.ForEach([&](size_t k) {
    Use(k);
    // A key with nothing that fits after it ends its chain here: no call to learn that.
    const int32_t length = 1 + ((fits_[k] & nonEmpty_).Empty() ? 0 : LongestAfter(k, depth + 1, free - 1));
    Unuse(k);
    best = std::max(best, length);
    return best == bound;  // nothing later can be strictly longer
  });
  return best;
}

ChainChoice ChainPicker::PickPlain(int32_t maxLength) const {
  ChainChoice choice;
  std::vector<const CardModel*> cards;
  cards.reserve(filed_.size());
  for (const Filed& f : filed_) cards.push_back(f.card);
  const int32_t n = static_cast<int32_t>(cards.size());
  const int32_t bound = std::min(maxLength, n);
  std::vector<char> used(cards.size(), 0);
  for (int32_t c = 0; c < n; ++c) {
    const auto slot = static_cast<size_t>(c);
    if (!GameRules::AreNeighbors(*from_, *cards[slot])) continue;
    used[slot] = 1;
    const int32_t length = 1 + PlainLongest(*cards[slot], cards, used, 1, maxLength);
    used[slot] = 0;
    if (length > choice.length) choice = {c, length};
    if (choice.length == bound) break;
  }
  return choice;
}

ChainChoice ChainPicker::Pick(int32_t maxLength) {
  ChainChoice choice;
  if (filed_.empty() || maxLength <= 0) return choice;
  if (!fromNumbered_ || !numbered_ || (rankless_ && !FileWithSuits())) return PickPlain(maxLength);
  maxLength_ = maxLength;
  nonEmpty_ = present_;
  Learn(fromIndex_);
  // Every key of the list asked against the others now, so that the search reads its rows as
  // they stand. A list whose keys were all asked together before has nothing new to ask.
  if (!present_.Without(askedTogether_).Empty()) {
    // A key of the last set that every row of this list was asked against, and whose own row
    // was asked against every key of this list, is asked together with all of them: it stays in
    // the set, which so grows over the lists instead of starting again at every new key. Later
    // lists of keys the set holds then ask nothing and walk no rows.
    KeyMask askedByEvery = askedTogether_.Without(present_);
    present_.ForEach([this, &askedByEvery](size_t k) {
      Learn(k);
      askedByEvery = askedByEvery & known_[k];
    });
    KeyMask together = present_;
    askedByEvery.ForEach([this, &together](size_t k) {
      if (present_.Without(known_[k]).Empty()) together.Set(k);
    });
    askedTogether_ = together;
  }
  const int32_t n = static_cast<int32_t>(filed_.size());
  const int32_t bound = std::min(maxLength, n);
  // Candidates of one key head chains of one length: only the first of each is searched, and
  // the walk ends once every key that fits onto the open card has been tried.
  KeyMask untried = fits_[fromIndex_] & present_;
  const Filed* filed = filed_.data();
  for (int32_t c = 0; c < n && !untried.Empty(); ++c) {
    const size_t k = filed[c].key;
    if (!untried.Has(k)) continue;
    untried.Clear(k);
    Use(k);
    const int32_t length = 1 + ((fits_[k] & nonEmpty_).Empty() ? 0 : LongestAfter(k, 1, n - 1));
    Unuse(k);
    if (length > choice.length) choice = {c, length};
    if (choice.length == bound) break;
  }
  return choice;
}

ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
  if (candidates.empty() || maxLength <= 0) return {};
  thread_local ChainPicker picker;
  picker.Begin(from);
  for (const CardModel* card : candidates) picker.Add(*card);
  return picker.Pick(maxLength);
}

}  // namespace Tillbrook::Game

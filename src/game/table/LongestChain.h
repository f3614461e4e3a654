#pragma once
// The chain search the level bots play by: the longest run of field cards that can be played one
// after another from a card, each onto the one before by the table's neighbour rule.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/table/FitKey.h"

namespace Tillbrook::Game {

class CardModel;

// The first card of the first longest chain of candidates playable one after another from
// `from`, the chain at most `maxLength` long; -1 when none fits. Candidates are tried in the
// given order and a later chain replaces an earlier one only when strictly longer, so the order
// decides ties; a branch stops as soon as no longer chain is possible.
struct ChainChoice {
  int32_t first = -1;  // index into the candidates
  int32_t length = 0;
};
ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength);

// The same search for a caller that finds its candidates one at a time, as the level bot does
// at every turn: each candidate is filed as it is found instead of in a second walk over the
// list. Cards of one key fit the same cards and are interchangeable in a chain (swap the two), so
// below its first card a chain is searched over the keys and how many unused cards each still
// has, following only the keys that fit; only the first card of the chain is a particular
// candidate. Which keys fit onto which is asked of the table's rule once per pair of keys, on one
// card of each, and kept for every later list: the answer depends on the keys alone.
class ChainPicker {
 public:
  // A new list of candidates for chains from `from` (held until Pick). Inline: the bot begins a
  // list at every turn, and the call cost more than the work.
  void Begin(const CardModel& from) {
    present_ = {};
    filed_.clear();
    from_ = &from;
    const FitKey key = KeyOf(from, false);
    rankless_ = key.Rankless();
    numbered_ = true;
    fromNumbered_ = HasKeyIndex(key);
    if (!fromNumbered_) return;
    fromIndex_ = KeyIndex(key);
    models_[fromIndex_] = &from;
  }
  // The list's next candidate (held until Pick); `tag` is the caller's own number for it.
  void Add(const CardModel& candidate, size_t tag = 0) { File(candidate, KeyOf(candidate, false), tag); }
  // The same for a candidate with a complete value (CardModel::HasValue), as every candidate of
  // the bot is: its key (KeyOf's without the suit) read without asking for the value again.
  void AddValued(const CardModel& candidate, size_t tag) {
    // Nearly every candidate is a card of a rank, ACE to KING: its key (the rank, no suit) has its
    // number read straight from the rank. The rank's range is one unsigned comparison, made first.
    const auto rank = static_cast<int32_t>(candidate.cardValue->rank);
    constexpr auto kAce = static_cast<int32_t>(CARD_RANK::ACE);
    if (static_cast<uint32_t>(rank - kAce) <= static_cast<uint32_t>(static_cast<int32_t>(CARD_RANK::KING) - kAce) &&
        candidate.cardType != CARD_TYPE::KEYLOCK_CARD && candidate.cardType != CARD_TYPE::WILD_CARD) {
      const size_t k = KeyIndex({FitKey::kValue, rank, 0});
      Count(k, candidate);
      filed_.push_back({&candidate, k, tag});
      return;
    }
    FitKey key;
    if (candidate.cardType == CARD_TYPE::KEYLOCK_CARD) {
      key = {FitKey::kFitsNothing};
    } else if (candidate.cardType == CARD_TYPE::WILD_CARD) {
      key = {FitKey::kWild};
    } else {
      const CardValueModel& value = *candidate.cardValue;
      const bool rankless = value.rank == CARD_RANK::NONE;
      key = {FitKey::kValue, static_cast<int32_t>(value.rank), rankless ? static_cast<int32_t>(value.suit) : 0};
    }
    File(candidate, key, tag);
  }
  // The caller's number for candidate `index` of the list.
  size_t TagOf(size_t index) const { return filed_[index].tag; }
  // FindFirstOfLongestChain(from, the candidates in the order added, maxLength).
  ChainChoice Pick(int32_t maxLength);

 private:
  void File(const CardModel& candidate, const FitKey& key, size_t tag) {
    // A card without a rank fits by suit, so the suit tells keys apart only when one is there.
    // Such cards are rare: the keys are filed without the suit, and filed again with it by Pick
    // when the list has one.
    if (key.Rankless()) rankless_ = true;
    size_t k = 0;
    if (HasKeyIndex(key)) {
      k = KeyIndex(key);
      Count(k, candidate);
    } else {
      numbered_ = false;  // Pick searches card by card
    }
    filed_.push_back({&candidate, k, tag});
  }
  // A key's count starts at its first card of the list: a new list need not clear the counts
  // the last one left, which are read only for the keys of the list.
  void Count(size_t k, const CardModel& card) {
    if (present_.Has(k)) {
      ++left_[k];
      return;
    }
    models_[k] = &card;
    left_[k] = 1;
    present_.Set(k);
  }
  // The list filed again: its keys told apart by suit too. False when a key has no number.
  bool FileWithSuits();
  // Asks the table's rule which keys of this list fit onto key `a` (a card of `a` is in models_),
  // for the keys not asked against `a` before. Nearly always every one was: that test costs no
  // call.
  void Learn(size_t a) {
    const KeyMask unknown = present_.Without(known_[a]);
    if (!unknown.Empty()) Ask(a, unknown);
  }
  void Ask(size_t a, const KeyMask& unknown);
  int32_t LongestAfter(size_t key, int32_t depth, int32_t free);
  // A card of key `k` onto the chain and back: a key of nonEmpty_ has a card left, so only the
  // last card's leaving and its coming back change the set.
  void Use(size_t k) {
    if (--left_[k] == 0) nonEmpty_.Clear(k);
  }
  void Unuse(size_t k) {
    if (left_[k]++ == 0) nonEmpty_.Set(k);
  }
  ChainChoice PickPlain(int32_t maxLength) const;

  const CardModel* from_ = nullptr;
  bool fromNumbered_ = false;
  bool rankless_ = false;  // a card of the list (the open card included) has a value without a rank
  bool numbered_ = true;   // every candidate's key has a number
  int32_t maxLength_ = 0;
  struct Filed {
    const CardModel* card;
    size_t key;  // its key's number, while numbered_
    size_t tag;
  };
  std::vector<Filed> filed_;                            // the candidates in order
  std::array<const CardModel*, kKeyIndices> models_{};  // per key of this list: one card of it
  std::array<int32_t, kKeyIndices> left_{};             // per key of present_: its candidates not on the chain
  KeyMask present_;                                     // the keys of this list
  KeyMask nonEmpty_;                                    // the keys that still have a card
  size_t fromIndex_ = 0;                                // the open card's key
  // Kept from list to list: per key, the keys asked against it and those that fit onto it.
  std::array<KeyMask, kKeyIndices> known_{};
  std::array<KeyMask, kKeyIndices> fits_{};
  // Keys each asked against all the others (and itself), both ways.
  KeyMask askedTogether_;
};

}  // namespace Tillbrook::Game

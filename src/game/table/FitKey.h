#pragma once
// What the tap rules read of a card, reduced to a class: two cards of one class fit exactly the
// same cards, whole or across a gap. A keylock card fits nothing; every wild card fits the same;
// a card without a complete value fits only wild cards; otherwise the rank decides, and the
// suit only where some card without a rank (an only-suit card) could meet it. The chain searches
// of the deal and of the level bots classify their cards by it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

struct FitKey {
  enum Kind : int32_t { kFitsNothing, kWild, kNoValue, kValue };
  Kind kind = kFitsNothing;
  int32_t rank = 0;
  int32_t suit = 0;
  bool operator==(const FitKey&) const = default;
  // The key KeyOf gives a card of IsRanklessValue, with or without the suit asked for.
  bool Rankless() const { return kind == kValue && rank == static_cast<int32_t>(CARD_RANK::NONE); }
};

inline bool IsRanklessValue(const CardModel& model) {
  return model.cardType != CARD_TYPE::KEYLOCK_CARD && model.cardType != CARD_TYPE::WILD_CARD && model.HasValue() &&
         model.cardValue->rank == CARD_RANK::NONE;
}

// Always inline: the deal's run counts and gap runs read it of every available card at every
// opening, and the bots' chain search of every candidate; GCC kept it behind a call in some.
[[gnu::always_inline]] inline FitKey KeyOf(const CardModel& model, bool suitMatters) {
  if (model.cardType == CARD_TYPE::KEYLOCK_CARD) return {FitKey::kFitsNothing};
  if (model.cardType == CARD_TYPE::WILD_CARD) return {FitKey::kWild};
  if (!model.HasValue()) return {FitKey::kNoValue};
  const CARD_RANK rank = model.cardValue->rank;
  const bool suit = suitMatters || rank == CARD_RANK::NONE;
  return {FitKey::kValue, static_cast<int32_t>(rank), suit ? static_cast<int32_t>(model.cardValue->suit) : 0};
}

// Whether two cards fit depends on nothing but their keys, so what the tap rules answered for two
// keys holds for any two cards of those keys. Keys are numbered: the three kinds without value,
// then rank x suit of the enums.
constexpr size_t kKeyIndices = 3 + 14 * 5;
inline bool HasKeyIndex(const FitKey& key) {
  return key.kind != FitKey::kValue || (key.rank >= 0 && key.rank < 14 && key.suit >= 0 && key.suit < 5);
}
inline size_t KeyIndex(const FitKey& key) {
  if (key.kind != FitKey::kValue) return static_cast<size_t>(key.kind);
  return 3 + static_cast<size_t>(key.rank) * 5 + static_cast<size_t>(key.suit);
}

// A set of keys, by their numbers.
struct KeyMask {
  uint64_t words[2] = {0, 0};
  void Set(size_t k) { words[k >> 6] |= uint64_t{1} << (k & 63); }
  void Clear(size_t k) { words[k >> 6] &= ~(uint64_t{1} << (k & 63)); }
  KeyMask operator&(const KeyMask& o) const { return {{words[0] & o.words[0], words[1] & o.words[1]}}; }
  KeyMask operator|(const KeyMask& o) const { return {{words[0] | o.words[0], words[1] | o.words[1]}}; }
  KeyMask Without(const KeyMask& o) const { return {{words[0] & ~o.words[0], words[1] & ~o.words[1]}}; }
  bool Has(size_t k) const { return (words[k >> 6] >> (k & 63)) & 1; }
  bool Empty() const { return (words[0] | words[1]) == 0; }
  // Calls `f` with every key of the set, lowest first; `f` answering true stops the walk.
  // The two words walked one after the other rather than by a loop over them: GCC kept the outer
  // loop's state in the stack frame of every chain step.
  template <class F>
  void ForEach(F f) const {
    if (EachOf(words[0], 0, f)) EachOf(words[1], 64, f);
  }

 private:
  // False when `f` stopped the walk.
  template <class F>
  static bool EachOf(uint64_t bits, size_t base, F& f) {
    for (; bits != 0; bits &= bits - 1)
      if constexpr (std::is_same_v<decltype(f(size_t{})), bool>) {
        if (f(base + static_cast<size_t>(std::countr_zero(bits)))) return false;
      } else {
        f(base + static_cast<size_t>(std::countr_zero(bits)));
      }
    return true;
  }
};
static_assert(kKeyIndices <= 128);

}  // namespace Tillbrook::Game

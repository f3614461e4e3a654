#pragma once
// The round's shoe of card values: packs of 52, shuffled, refilled with a fresh pack whenever a
// lookup finds nothing. Lookups do not remove; a value given to a card leaves the shoe only
// through UseCardValue, by identity (an equal value built elsewhere is never in the shoe).
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

class CardValueManager {
 public:
  CardValueManager();  // an empty shoe, then one pack

  // Appends one pack (ranks ACE..KING, each in CLUBS, HEARTS, SPADES, DIAMONDS) and reshuffles
  // the whole shoe with the global generator.
  void AddDeck();

  // The first value in shoe order with the rank / suit / rank and suit; refills when none
  // matches. None (and an error in the log) for a request no pack can serve (NONE), which
  // would otherwise add packs for ever.
  CardValuePtr GetCardValue(CARD_RANK rank);
  CardValuePtr GetCardValue(CARD_SUIT suit);
  CardValuePtr GetCardValue(const CardValueModel& value);
  // A value drawn uniformly from the whole shoe.
  CardValuePtr GetRandomCardValue();
  // Completes a value lacking its rank (draws among the target's suit) or its suit (among its
  // rank). None for a target that lacks neither or both.
  CardValuePtr GetAbsentValue(const CardValueModel& target);
  // The shoe's values GetAbsentValue draws from, in shoe order.
  std::vector<CardValuePtr> GetModels(const CardValueModel& target) const;
  int32_t GetAmountAvailableCardValues(CARD_RANK rank) const;
  // GetAmountAvailableCardValues of every rank at once (indexed by rank, NONE at 0), in one walk
  // of the shoe: the deal weighs a dozen ranks for most cards it values.
  std::array<int32_t, 14> GetAmountsAvailableByRank() const;
  // Removes that very value object, if it is in the shoe.
  void UseCardValue(const CardValuePtr& value);
  // GetCardValue(rank), the value found then removed as UseCardValue removes it, in one walk of
  // the shoe: the deal takes out nearly every value of a rank it looks up at once.
  CardValuePtr TakeCardValue(CARD_RANK rank);
  void Destroy();
  // Takes the shoe of another table, its faces the copy's own (through `map`).
  void CopyStateFrom(const CardValueManager& source, class TableCopyMap& map);

  // The shoe's values, the last in shoe order first (see gameDeck_).
  const std::vector<CardValuePtr>& gameDeck() const { return gameDeck_; }
  // Counts every change of the shoe's list (a pack added, a value taken out, a copy taken): a
  // count of the shoe read while this stays the same still holds, unless a value in the shoe was
  // rewritten in place meanwhile.
  uint64_t Changes() const { return changes_; }

 private:
  // The place in gameDeck_ of the first value in shoe order that matches, a pack added when none
  // does; gameDeck_.size() when no pack holds one.
  template <class Match>
  size_t FirstPlace(Match match);
  template <class Match>
  CardValuePtr FindFirst(Match match);
  // FirstPlace of the rank, a request no pack can serve logged.
  size_t RankPlace(CARD_RANK rank);
  // Takes the value at `place` out of the shoe.
  CardValuePtr TakeAt(size_t place);
  [[gnu::cold, gnu::noinline]] static void NoValueOfRank(CARD_RANK rank);

  // Held back to front: the shoe's first value is the list's last. A value taken out is mostly the
  // first of its rank, near the shoe's front, so the values that close up behind it are few.
  std::vector<CardValuePtr> gameDeck_;
  uint64_t changes_ = 0;
  // The place GetCardValue(rank) last found its value at, while the shoe's list is as it was then
  // (changes_ the same): the deal takes out nearly every value of a rank it looks up right after
  // giving it to a card, and UseCardValue then takes it from there without a walk. The first of a
  // rank is also the first place that very object is at, as any earlier one has the rank.
  size_t rankFoundAt_ = 0;
  uint64_t rankFoundChanges_ = ~uint64_t{0};
};

// The lookup of a rank and the use of a value are written here, in line at the deal's calls: the
// deal looks up and uses a value for nearly every card it values, and each call's frame cost about
// as much as the few values a lookup walks. (Taking a rank at once stays a call: in line, its walk
// and close-up made the deal's value setter save more than it spared.)

// Inlined into each lookup: the unrolled walk made it too long for the compiler to inline on its
// own, and a call for each of the deal's lookups cost more than the unrolling saved.
template <class Match>
[[gnu::always_inline]] inline size_t CardValueManager::FirstPlace(Match match) {
  if (gameDeck_.empty()) AddDeck();
  for (int attempt = 0; attempt < 2; ++attempt) {
    // From the shoe's front, the list's end, four values a step: the deal looks a value up for
    // nearly every card it values, and the loop's own steps were half of each value's test.
    size_t at = gameDeck_.size();
    for (; at >= 4; at -= 4) {
      if (match(*gameDeck_[at - 1])) return at - 1;
      if (match(*gameDeck_[at - 2])) return at - 2;
      if (match(*gameDeck_[at - 3])) return at - 3;
      if (match(*gameDeck_[at - 4])) return at - 4;
    }
    for (; at > 0; --at)
      if (match(*gameDeck_[at - 1])) return at - 1;
    if (attempt == 0) AddDeck();  // a fresh pack holds every complete value
  }
  return gameDeck_.size();
}

inline size_t CardValueManager::RankPlace(CARD_RANK rank) {
  if (rank == CARD_RANK::NONE) [[unlikely]] {
    NoValueOfRank(rank);
    return gameDeck_.size();
  }
  const size_t at = FirstPlace([rank](const CardValueModel& m) { return m.rank == rank; });
  if (at == gameDeck_.size()) [[unlikely]]
    NoValueOfRank(rank);
  return at;
}

inline CardValuePtr CardValueManager::GetCardValue(CARD_RANK rank) {
  const size_t at = RankPlace(rank);
  rankFoundAt_ = at;
  rankFoundChanges_ = changes_;
  return at < gameDeck_.size() ? gameDeck_[at] : nullptr;
}

inline void CardValueManager::UseCardValue(const CardValuePtr& value) {
  if (!value) return;
  // The value the last lookup of a rank found, the shoe unchanged since.
  if (rankFoundChanges_ == changes_ && rankFoundAt_ < gameDeck_.size() && gameDeck_[rankFoundAt_] == value) {
    TakeAt(rankFoundAt_);
    return;
  }
  // Looked for from the shoe's front, the list's end.
  const auto found = std::find(gameDeck_.rbegin(), gameDeck_.rend(), value);
  if (found == gameDeck_.rend()) return;
  TakeAt(static_cast<size_t>(std::prev(found.base()) - gameDeck_.begin()));
}

inline CardValuePtr CardValueManager::TakeAt(size_t place) {
  CardValuePtr value = std::move(gameDeck_[place]);
  // The values before it in the shoe close up in order by swaps: erase's moves each empty a slot
  // that the next move reads straight back, and the deal takes a value out for nearly every card
  // it values.
#pragma GCC unroll 4
  for (auto p = gameDeck_.begin() + static_cast<std::ptrdiff_t>(place); p + 1 != gameDeck_.end(); ++p) p->swap(p[1]);
  gameDeck_.pop_back();
  ++changes_;
  return value;
}

}  // namespace Tillbrook::Game

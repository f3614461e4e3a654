#pragma once
// The round's shoe of card values: packs of 52, shuffled, refilled with a fresh pack whenever a
// lookup finds nothing. Lookups do not remove; a value given to a card leaves the shoe only
// through UseCardValue, by identity (an equal value built elsewhere is never in the shoe).
#include <array>
#include <cstdint>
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

}  // namespace Tillbrook::Game

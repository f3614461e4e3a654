#pragma once
// The pure rules of the card game: when two cards fit on each other, and rank neighbours.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/cards/CardEnums.h"
#include "game/table/CardModel.h"

namespace Tillbrook::Game {

class BaseCard;

class GameRules {
 public:
  static constexpr std::array<CARD_RANK, 13> ALL_CARDS = {
      CARD_RANK::ACE,   CARD_RANK::TWO,  CARD_RANK::THREE, CARD_RANK::FOUR, CARD_RANK::FIVE,  CARD_RANK::SIX, CARD_RANK::SEVEN,
      CARD_RANK::EIGHT, CARD_RANK::NINE, CARD_RANK::TEN,   CARD_RANK::JACK, CARD_RANK::QUEEN, CARD_RANK::KING};

  // A developer-panel switch; no rule reads it.
  static inline bool IgnoreCardOrder = false;

  // Whether the two cards may be played on each other: a keylock card fits nothing, a wild card
  // anything; otherwise both values must be complete and the ranks one apart (king and ace are
  // neighbours), or, for a card without a rank, the suits equal.
  static inline bool AreNeighbors(const CardModel& first, const CardModel& second);
  // What AreNeighbors reads of one card. A walk that asks it of every field card against one card
  // reads that card's side once, before the walk, instead of again for every card it passes.
  struct FitTerms {
    bool keylock = false;
    bool wild = false;
    const CardValueModel* value = nullptr;  // the card's value when it is complete, else none
  };
  static inline FitTerms FitTermsOf(const CardModel& card);
  static inline bool AreNeighbors(const CardModel& first, const FitTerms& second);
  // The same with one rank missing between them (king and two, queen and ace count).
  static bool AreGapNeighbors(const CardModel& first, const CardModel& second);

  // The lower, then the upper neighbour (ace gives king, king gives ace); empty for NONE.
  static std::vector<CARD_RANK> GetNeighbors(CARD_RANK rank);
  // The neighbours of every card with a rank, in card order, duplicates dropped.
  static std::vector<CARD_RANK> GetNeighbors(const std::vector<CardModelPtr>& cards);
  static std::vector<CARD_RANK> GetNeighbors(const std::vector<std::shared_ptr<BaseCard>>& cards);
  // The same for cards of these ranks, in this order.
  static std::vector<CARD_RANK> GetNeighborsOfRanks(const std::vector<CARD_RANK>& ranks);
  // ACE..KING without the given ranks.
  static std::vector<CARD_RANK> RanksOutside(const std::vector<CARD_RANK>& ranks);
  // ACE..KING without the neighbours of the given cards.
  static std::vector<CARD_RANK> GetNonNeighbors(const std::vector<CardModelPtr>& cards);
  static std::vector<CARD_RANK> GetNonNeighbors(const std::vector<std::shared_ptr<BaseCard>>& cards);
  static std::vector<CARD_RANK> GetNonNeighbors(const CardModel& card);
  // The same for the ranks of a set (bit r for rank r, ACE = 1 .. KING = 13), written into `out`
  // in rank order; how many. Without a list built: the deal asks it for nearly every card it blocks.
  static size_t RanksOutsideNeighborsOf(uint32_t rankBits, std::array<CARD_RANK, 13>& out);
  // Removes the lower and then the upper neighbour of `rank` from the list, each once if present.
  static void RemoveNeighbor(CARD_RANK rank, std::vector<CARD_RANK>& list);

  // For ACE..KING; NONE answers NONE. Inline: the deal asks them for the ranks of nearly every
  // card it values.
  static constexpr CARD_RANK GetNeighborIsHigher(CARD_RANK rank);
  static constexpr CARD_RANK GetNeighborIsLower(CARD_RANK rank);
  // The rank between two ranks one gap apart.
  static CARD_RANK GetSameNeighbor(CARD_RANK first, CARD_RANK second);

 private:
  // AreNeighbors, the second card's side given as read now (CardSide) or before (TermsSide).
  struct CardSide;
  struct TermsSide;
  template <class Side>
  static bool Fits(const CardModel& first, const Side& second);
  enum class Fit { No, Yes, ByRank, BySuit };
  static Fit Prefilter(const CardModel& first, const CardModel& second);
};

constexpr CARD_RANK GameRules::GetNeighborIsHigher(CARD_RANK rank) {
  if (rank == CARD_RANK::NONE) return CARD_RANK::NONE;
  return rank == CARD_RANK::KING ? CARD_RANK::ACE : static_cast<CARD_RANK>(static_cast<int>(rank) + 1);
}

constexpr CARD_RANK GameRules::GetNeighborIsLower(CARD_RANK rank) {
  if (rank == CARD_RANK::NONE) return CARD_RANK::NONE;
  return rank == CARD_RANK::ACE ? CARD_RANK::KING : static_cast<CARD_RANK>(static_cast<int>(rank) - 1);
}

// The second card's side read from the card as the rule reaches each term: a pair that fails on
// the types reads no value.
struct GameRules::CardSide {
  const CardModel& card;
  bool Keylock() const { return card.cardType == CARD_TYPE::KEYLOCK_CARD; }
  bool Wild() const { return card.cardType == CARD_TYPE::WILD_CARD; }
  const CardValueModel* Value() const {
    const CardValueModel* value = card.cardValue.get();
    return value && value->HasValues() ? value : nullptr;
  }
};

// The side read once, before a walk.
struct GameRules::TermsSide {
  const FitTerms& terms;
  bool Keylock() const { return terms.keylock; }
  bool Wild() const { return terms.wild; }
  const CardValueModel* Value() const { return terms.value; }
};

inline GameRules::FitTerms GameRules::FitTermsOf(const CardModel& card) {
  const CardSide side{card};
  return {side.Keylock(), side.Wild(), side.Value()};
}

template <class Side>
inline bool GameRules::Fits(const CardModel& first, const Side& second) {
  if (first.cardType == CARD_TYPE::KEYLOCK_CARD || second.Keylock()) return false;
  if (first.cardType == CARD_TYPE::WILD_CARD || second.Wild()) return true;
  const CardValueModel* a = first.cardValue.get();
  if (!a || !a->HasValues()) return false;
  const CardValueModel* b = second.Value();
  if (!b) return false;
  if (a->rank != CARD_RANK::NONE && b->rank != CARD_RANK::NONE) {
    const int d = static_cast<int>(a->rank) - static_cast<int>(b->rank);
    return d == 1 || d == -1 || d == 12 || d == -12;
  }
  return a->suit == b->suit;
}

inline bool GameRules::AreNeighbors(const CardModel& first, const FitTerms& second) { return Fits(first, TermsSide{second}); }

// Inline: the deal and the field ask it for every pair of cards they look at.
inline bool GameRules::AreNeighbors(const CardModel& first, const CardModel& second) { return Fits(first, CardSide{second}); }

}  // namespace Tillbrook::Game

/*
 * Answers rank and fit questions on a circle of thirteen ranks, where king and ace are neighbours.
 * Lists of cards, models or bare ranks all run through NeighborsOf, which differs only in how it
 * gets a rank from an item. The complements turn the neighbours into a bit set and collect the
 * ranks left over in ALL_CARDS order. Nothing here keeps state between calls.
 */
#include "game/table/GameRules.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game {
namespace {

// Needs a card with a value; AreGapNeighbors calls it only after Prefilter answered ByRank, which
// proves both values present.
inline int RankOf(const CardModel& c) { return static_cast<int>(c.cardValue->rank); }

// A set of ranks as bits (bit r for rank r, ACE = 1 .. KING = 13).
using RankBits = uint32_t;
// Bits 1 to 13: (1 << 14) - 1 sets bits 0 to 13, and the mask drops bit 0, which Bit never sets.
// With bit 0 left in, the early stop in NeighborsOf could never trigger.
constexpr RankBits kEveryRank = ((1u << 14) - 1) & ~1u;
constexpr bool IsRank(CARD_RANK r) { return r >= CARD_RANK::ACE && r <= CARD_RANK::KING; }
// A value outside ACE..KING gives no bit, so it bars nothing in the sets built from it.
constexpr RankBits Bit(CARD_RANK r) { return IsRank(r) ? 1u << static_cast<unsigned>(r) : 0u; }

// The neighbours of the ranks in first-seen order. The deal asks this of every open card for each
// card it values, so the walk stops as soon as all thirteen ranks are in: later cards could add
// nothing, and on a large field that is after a handful of cards instead of all of them.
template <class Items, class RankGetter>
std::vector<CARD_RANK> NeighborsOf(const Items& items, RankGetter rankOf) {
  std::vector<CARD_RANK> out;
  if (!items.empty()) out.reserve(13);  // at most every rank once
  RankBits seen = 0;
  for (const auto& item : items) {
    const CARD_RANK rank = rankOf(item);
    if (!IsRank(rank)) continue;
    // Lower before higher fixes the order of the result: FIVE then SEVEN gives FOUR, SIX, EIGHT,
    // the second SIX being dropped as seen.
    for (CARD_RANK n : {GameRules::GetNeighborIsLower(rank), GameRules::GetNeighborIsHigher(rank)}) {
      if (seen & Bit(n)) continue;
      seen |= Bit(n);
      out.push_back(n);
    }
    if (seen == kEveryRank) break;
  }
  return out;
}

// Fills `out` from the front and returns the count; entries past the count keep whatever they
// held.
size_t RanksWithout(RankBits barred, std::array<CARD_RANK, 13>& out) {
  size_t count = 0;
  for (CARD_RANK r : GameRules::ALL_CARDS)
    if (!(barred & Bit(r))) out[count++] = r;
  return count;
}

std::vector<CARD_RANK> NonNeighbors(const std::vector<CARD_RANK>& neighbors) {
  RankBits barred = 0;
  for (CARD_RANK r : neighbors) barred |= Bit(r);
  std::array<CARD_RANK, 13> ranks{};
  const size_t count = RanksWithout(barred, ranks);
  return std::vector<CARD_RANK>(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(count));
}

// A missing model or value reads as NONE, which NeighborsOf skips.
CARD_RANK RankOfModel(const CardModel* m) { return m && m->cardValue ? m->cardValue->rank : CARD_RANK::NONE; }
CARD_RANK RankOfPtr(const CardModelPtr& p) { return RankOfModel(p.get()); }
CARD_RANK RankOfCard(const std::shared_ptr<BaseCard>& c) { return RankOfModel(c ? c->Model().get() : nullptr); }
CARD_RANK SameRank(CARD_RANK r) { return r; }

}  // namespace

// The order of the tests matters: keylock comes before wild, so a keylock card against a wild one
// is No. Wild comes before the values, so a wild card needs none. BySuit is the answer as soon as
// one of the two cards lacks a rank.
GameRules::Fit GameRules::Prefilter(const CardModel& a, const CardModel& b) {
  if (a.cardType == CARD_TYPE::KEYLOCK_CARD || b.cardType == CARD_TYPE::KEYLOCK_CARD) return Fit::No;
  if (a.cardType == CARD_TYPE::WILD_CARD || b.cardType == CARD_TYPE::WILD_CARD) return Fit::Yes;
  const CardValueModel* va = a.cardValue.get();
  const CardValueModel* vb = b.cardValue.get();
  if (!va || !vb || !va->HasValues() || !vb->HasValues()) return Fit::No;
  if (va->rank != CARD_RANK::NONE && vb->rank != CARD_RANK::NONE) return Fit::ByRank;
  return Fit::BySuit;
}

bool GameRules::AreGapNeighbors(const CardModel& first, const CardModel& second) {
  switch (Prefilter(first, second)) {
    case Fit::No: return false;
    case Fit::Yes: return true;
    case Fit::ByRank: {
      const int d = RankOf(first) - RankOf(second);
      // A difference of 11 is the gap across the king-ace seam: KING and TWO are 13 - 2, QUEEN and
      // ACE are 12 - 1.
      return d == 2 || d == -2 || d == 11 || d == -11;
    }
    case Fit::BySuit: return first.cardValue->suit == second.cardValue->suit;
  }
  return false;
}

std::vector<CARD_RANK> GameRules::GetNeighbors(CARD_RANK rank) {
  if (rank == CARD_RANK::NONE) return {};
  return {GetNeighborIsLower(rank), GetNeighborIsHigher(rank)};
}

std::vector<CARD_RANK> GameRules::GetNeighbors(const std::vector<CardModelPtr>& cards) { return NeighborsOf(cards, RankOfPtr); }
std::vector<CARD_RANK> GameRules::GetNeighbors(const std::vector<std::shared_ptr<BaseCard>>& cards) {
  return NeighborsOf(cards, RankOfCard);
}
std::vector<CARD_RANK> GameRules::GetNeighborsOfRanks(const std::vector<CARD_RANK>& ranks) {
  return NeighborsOf(ranks, SameRank);
}
std::vector<CARD_RANK> GameRules::RanksOutside(const std::vector<CARD_RANK>& ranks) { return NonNeighbors(ranks); }
std::vector<CARD_RANK> GameRules::GetNonNeighbors(const std::vector<CardModelPtr>& cards) {
  return NonNeighbors(GetNeighbors(cards));
}
std::vector<CARD_RANK> GameRules::GetNonNeighbors(const std::vector<std::shared_ptr<BaseCard>>& cards) {
  return NonNeighbors(GetNeighbors(cards));
}
std::vector<CARD_RANK> GameRules::GetNonNeighbors(const CardModel& card) {
  // Without a value nothing is barred and all thirteen ranks come back, the same as for a value
  // whose rank is NONE.
  if (!card.cardValue) return NonNeighbors({});
  return NonNeighbors(GetNeighbors(card.cardValue->rank));
}

size_t GameRules::RanksOutsideNeighborsOf(uint32_t rankBits, std::array<CARD_RANK, 13>& out) {
  RankBits barred = 0;
  // Each round takes the lowest set bit and clears it. With only ACE set (bit 1), KING and TWO are
  // barred and eleven ranks remain.
  for (RankBits left = rankBits & kEveryRank; left != 0; left &= left - 1) {
    const auto r = static_cast<CARD_RANK>(std::countr_zero(left));
    barred |= Bit(GetNeighborIsLower(r)) | Bit(GetNeighborIsHigher(r));
  }
  return RanksWithout(barred, out);
}

void GameRules::RemoveNeighbor(CARD_RANK rank, std::vector<CARD_RANK>& list) {
  if (rank == CARD_RANK::NONE) return;
  for (CARD_RANK n : {GetNeighborIsLower(rank), GetNeighborIsHigher(rank)}) {
    const auto it = std::find(list.begin(), list.end(), n);
    if (it != list.end()) list.erase(it);
  }
}

CARD_RANK GameRules::GetSameNeighbor(CARD_RANK first, CARD_RANK second) {
  using R = CARD_RANK;
  // The two pairs whose middle lies at the seam are settled first, since plain subtraction would
  // point the wrong way round.
  if ((first == R::KING && second == R::TWO) || (first == R::TWO && second == R::KING)) return R::ACE;
  if ((first == R::QUEEN && second == R::ACE) || (first == R::ACE && second == R::QUEEN)) return R::KING;
  const int f = static_cast<int>(first), s = static_cast<int>(second);
  if (first == R::ACE && s >= 2 && s <= 7) return GetNeighborIsHigher(first);
  // Steps from `first` towards `second`: FIVE and SEVEN differ by 2 and give SIX, as do SEVEN and
  // FIVE by stepping down. An ace that gets here counts as 14, so the difference is never positive
  // and the answer is KING.
  if (s - f - (first == R::ACE ? 13 : 0) > 0) return GetNeighborIsHigher(first);
  return GetNeighborIsLower(first);
}

}  // namespace Tillbrook::Game

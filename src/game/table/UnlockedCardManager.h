#pragma once
// Questions about the field: which cards are open, which can be played now, whether a move is
// left. Every answer is a new list of FIELD cards in registry order; a list may hold a card twice
// (a fitting net card is both an available card and a mechanic card).
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"
#include "game/table/CardValues.h"

namespace Tillbrook::Game {

class CardStorage;
class OpenDeckManager;

class UnlockedCardManager {
 public:
  UnlockedCardManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<OpenDeckManager> openDeckManager);

  // Unlocked, or of a playable type and flagged open in the layout.
  CardList GetAllOpenedCard() const;
  static bool IsOpened(const CardModel& m) { return m.Unlocked() || (CardValues::IsPlayableCard(m.cardType) && m.open); }
  // f(card) for each card GetAllOpenedCard() would list, in its order, without the list: the deal
  // asks it once a plan, of a fresh table whose open cards are many. The handle is the pile's own:
  // f takes its own copy before anything that may move cards.
  template <class F>
  void ForEachOpenedCard(F f) const {
    const CardList& field = Field();
    for (size_t i = 0; i < field.size(); ++i) {
      const CardPtr& card = field[i];
      if (card && card->Model() && IsOpened(*card->Model())) f(card);
    }
  }
  // Unlocked, no mechanic lock, a complete value.
  CardList GetAvailableOpenedCard() const;
  // The same into the caller's list (emptied first), for callers that ask at every move.
  void GetAvailableOpenedCard(CardList& out) const;
  // How many GetAvailableOpenedCard() lists, without the list: for rules that weigh only that.
  int32_t CountAvailableOpenedCards() const;
  // Whether more than `n` field cards are missing from GetAvailableOpenedCard(): the walk stops at
  // the (n + 1)-th, as a rule that weighs only the field's locked share asks it at every opening.
  bool MoreUnavailableThan(int32_t n) const;
  // No mechanic holds the card.
  static bool NoMechanicLock(const CardModel& m) { return m.features.lockedByFeatures.empty(); }
  static bool IsAvailableOpened(const CardModel& m) { return m.Unlocked() && NoMechanicLock(m) && m.HasValue(); }
  // GameRules::GetNeighbors(GetAvailableOpenedCard()), answered from an index that follows the
  // registry's moves and the cards' own setters instead of walking the field: the deal asks it
  // for every card it values.
  std::vector<CARD_RANK> GetAvailableOpenedNeighborRanks() const;
  // The ranks (ACE..KING) of GetAvailableOpenedCard() as a set, bit r for rank r: for the deal's
  // questions that read the ranks as a set, without their order.
  uint32_t GetAvailableOpenedRankBits() const;
  // Unlocked, a complete value.
  CardList GetAvailableUnlockedCards() const;
  // Records of the field cards a mechanic locks or closes.
  std::vector<CardModelPtr> GetLockedOpenedCardModels() const;
  // The field cards with a value that a tap would drop onto `card` (the field tap's rule), then
  // GetAvailableMechanicCards(card).
  CardList GetAvailableNeighborCards(const CardPtr& card) const;
  // Unlocked net cards that fit `card`; then, while an unlocked lock keylock card without
  // mechanic lock lies on the field, the unlocked key keylock cards without mechanic lock.
  CardList GetAvailableMechanicCards(const CardPtr& card) const;
  // GetAvailableNeighborCards of the open deck's top card.
  CardList GetAvailableNeighborCardsForHand() const;
  // Whether GetAvailableNeighborCards(card) / GetAvailableNeighborCardsForHand() would list any
  // card, without making the list: the deal asks it at nearly every tap.
  bool HasAvailableNeighborCards(const CardPtr& card) const;
  bool HasAvailableNeighborCardsForHand() const;
  // Cards with the extra-lock feature whose last lock is their own.
  CardList GetAvailableLockedCards() const;
  // No field card can be played now.
  bool IsNoCardsOnField() const;
  // No field card can be played now and the draw deck is empty.
  bool IsNoAvailableCards() const;
  void Destroy();
  // Takes the queries' state of the same table's moment elsewhere (their index is by id and
  // place, so it holds for a copy whose piles are the source's).
  void CopyStateFrom(const UnlockedCardManager& source) { index_ = source.index_; }

 private:
  const CardList& Field() const;
  // An unlocked keylock card (a key or a lock) that no mechanic holds.
  static bool IsFreeKeylock(const CardModel& m, bool key);
  // The free key keylock cards, in table order, onto `out`.
  void AddFreeKeys(CardList& out) const;
  // HasAvailableNeighborCards of a card holding this record.
  bool HasAvailableNeighborsOf(const CardModel& target) const;

  // The available open field cards that have a rank, by rank, as positions in the field pile.
  // Rebuilt when a pile changes; a card whose value or locks change is filed again. A record edited
  // behind its card's back is caught where it matters: each rank's first card is checked before
  // it is used.
  struct AvailableIndex {
    uint64_t pilesVersion = UINT64_MAX;
    size_t changesSeen = 0;
    // Sorted flat lists rather than node containers: the index is rebuilt at every move of a card.
    std::vector<std::pair<int32_t, int32_t>> positionOf;   // (field card id, position in the pile), by id
    std::vector<int8_t> filedRank;                         // per position; 0: not filed
    std::array<std::vector<int32_t>, 14> positionsByRank;  // each ascending
  };
  void SyncIndex() const;
  void Refile(int32_t position) const;
  int8_t RankToFile(int32_t position) const;

  mutable AvailableIndex index_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
};

}  // namespace Tillbrook::Game

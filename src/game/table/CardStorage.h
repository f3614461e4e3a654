#pragma once
// The registry of every card of one round: where each card lies (field, deck, open deck, cloud,
// next patterns), in which order the cards of a place are piled (the last is the top), the card
// object and record of each id, and the cards of each type. Every move between places goes
// through it. Unknown ids and empty or unregistered places are answered with placeholder cards,
// empty lists or false.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/CardContainer.h"
#include "game/table/CardsFactory.h"

namespace Tillbrook::Game {

class CardStorage : private ICardStateWatcher {
 public:
  explicit CardStorage(std::shared_ptr<ICardsFactory> cardsFactory);
  ~CardStorage();
  CardStorage(const CardStorage&) = delete;
  CardStorage& operator=(const CardStorage&) = delete;

  // Creates the empty pile of a place. A place is registered once; a second call, or a value
  // that is not one place, is refused with an error in the log.
  void RegisterCardPlace(TypesOfCardPlaces place);
  bool IsPlaceRegistered(TypesOfCardPlaces place) const;
  // Room for `count` more cards in the pile of a registered place, so that laying out a level
  // grows no pile card by card. Nothing else changes.
  void Reserve(TypesOfCardPlaces place, size_t count);

  // Moving cards. A card is in at most one place; the registry records it on first move.
  void PopCard(const CardPtr& card, TypesOfCardPlaces place);  // on top
  void PopCards(const CardList& cards, TypesOfCardPlaces place);
  // PopCard for a card CreateCard has just made: the build of a table lays every card of its
  // level so, one after another, on piles that hold none of them yet. The registry keeps the
  // handle. An id it knows already (a level listing one twice) takes PopCard's own way.
  void PopNewCard(CardPtr&& card, TypesOfCardPlaces place);
  void UnshiftCard(const CardPtr& card, TypesOfCardPlaces place);  // at the bottom
  void AddCardTo(const CardPtr& card, TypesOfCardPlaces place, int32_t index);
  // Moves every card of `from`, bottom first, onto the top of `to`.
  void Replace(TypesOfCardPlaces from, TypesOfCardPlaces to);
  // Takes the card out of the registry altogether; the card object is left alone.
  void RemoveCard(const CardPtr& card);

  // Queries.
  bool HasCardID(int32_t cardId, TypesOfCardPlaces place) const;
  CardPtr GetCardByCardID(int32_t cardId) const;  // a new placeholder when unknown
  // The registry's own handle of the id's card object, or null when it has none: for the field's
  // walks at every drop, which need no placeholder and no copy. Valid until the registry next
  // registers an id or lets one go.
  const CardPtr* FindCard(int32_t cardId) const;
  // The same, only while the registry records the id in `place`: for the tap, which asks both at
  // once.
  const CardPtr* FindCardIn(int32_t cardId, TypesOfCardPlaces place) const;
  // The place's own pile (live, bottom first); an empty list for an unregistered place. Take
  // CopyCards before moving cards while walking a place.
  const CardList& GetCards(TypesOfCardPlaces place) const;
  const CardList& GetCards(CARD_TYPE type) const;
  const std::vector<CardModelPtr>& GetCardModels(TypesOfCardPlaces place) const;
  CardList CopyCards(TypesOfCardPlaces place) const;
  CardPtr GetLastCard(TypesOfCardPlaces place) const;  // the top, or a new placeholder
  bool TryGetLastCard(TypesOfCardPlaces place, CardPtr& card) const;
  bool TryGetPreviousCard(TypesOfCardPlaces place, CardPtr& card) const;  // second from the top
  bool TryGetPlaceOfCard(int32_t id, TypesOfCardPlaces& place) const;
  bool HasAnyCards(TypesOfCardPlaces place) const;
  int32_t CountCards(TypesOfCardPlaces place) const;

  // For questions kept up to date as the table changes. The version changes with every change
  // of any pile; while it stays, each pile keeps its order and ChangedCards lists, oldest first,
  // the ids of registered cards whose value or locks their own setters changed since then.
  uint64_t PilesVersion() const { return pilesVersion_; }
  const std::vector<int32_t>& ChangedCards() const { return changedCards_; }

  int32_t LastCardId = 0;  // the highest id registered or handed out so far

  // Creating cards.
  std::shared_ptr<CardsLayer> CreateCardsLayer(const std::shared_ptr<CardContainer>& parent);
  // Gives a record with id 0 the next free id, then the factory's new card (face down, in no
  // place); none when the factory makes none, or when no id is left above LastCardId.
  CardPtr CreateCard(const CardModelPtr& model, const std::shared_ptr<CardContainer>& parent);
  // `count` new records of the type, each made a card with the next id, touch-disabled and hidden.
  CardList CreateCards(CARD_TYPE type, int32_t count, const std::shared_ptr<CardContainer>& parent);
  // Swaps a card for one of another type under the same id, in the same parent, drawing order
  // and sibling position, on top of the field.
  CardPtr ReplaceCard(const CardPtr& card, CARD_TYPE newCardType);

  // Teardown.
  void DestroyCard(const CardPtr& card);

  // A copy of a table: first every card and record is matched with the source's by id (a card
  // the copy lacks, one it has more, or a card class with a state of its own refuses), then the
  // cards, records, piles and counters take the source's state.
  void MatchCards(const CardStorage& source, class TableCopyMap& map) const;
  void CopyStateFrom(const CardStorage& source, class TableCopyMap& map);
  // Destroys every registered card object and empties the registry; later moves are ignored.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

 private:
  struct Place {
    CardList cards;
    std::vector<CardModelPtr> models;
  };
  static int SlotOf(TypesOfCardPlaces place);
  static const CardList& NoCards();
  Place* PlaceOf(TypesOfCardPlaces place);
  const Place* PlaceOf(TypesOfCardPlaces place) const;
  void TakeOutOfPlaces(int32_t id);
  // CreateCard's id for a record without one; false when none is left.
  bool GiveNextId(CardModel& model);
  void PilesChanged();
  void OnCardStateChanged(const BaseCard& card) override;
  [[gnu::noinline, gnu::cold]] void NoteChangedCardGrowing(int32_t id);

  std::shared_ptr<ICardsFactory> cardsFactory_;
  std::array<std::optional<Place>, 5> places_;
  std::map<CARD_TYPE, CardList> allCardsByType_;
  // The cards listed in allCardsByType_, by address, but for those PopNewCard listed. A move asks
  // it only of a card its id's entry does not hold; a card PopNewCard listed is held by its entry
  // until RemoveCard lets it go, which takes it off its type's list as well (a placed card's
  // record keeps its type), so the set is never asked of a listed card it lacks. A table's build
  // lists every card so: the set then stays empty, not filled card by card. Every move asks it,
  // so it is a flat table probed in place rather than a node set: no allocation per card, no
  // division per lookup.
  class CardAddressSet {
   public:
    bool Insert(const BaseCard* card);  // false when it is there already
    void Erase(const BaseCard* card);
    void Clear();
    size_t Size() const { return size_; }

   private:
    size_t Home(const BaseCard* card) const;
    void Grow();
    std::vector<const BaseCard*> slots_;  // a power of two long, at most half full; null: free
    size_t size_ = 0;
  };
  CardAddressSet typedCards_;
  // What the registry knows of one id: its card object, its record and its place, each kept or
  // dropped on its own. Ids are small and dense (a layout's cards, then the ones made in play),
  // so they index a table; any other id goes to a map.
  struct Entry {
    CardPtr card;  // none: no card object registered
    CardModelPtr model;
    bool hasModel = false;
    bool hasPlace = false;
    bool inPile = false;  // the id lies in the pile of `place` (a place registered later has none)
    TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
    bool Empty() const { return !card && !hasModel && !hasPlace; }
    void TakeModel(const CardModelPtr& m) {
      // Made and swapped in rather than assigned: the assignment was a call of its own at every
      // new card's registration, where the entry mostly holds no record yet.
      CardModelPtr(m).swap(model);
      hasModel = true;
    }
    void PlaceAt(TypesOfCardPlaces at, bool inItsPile) {
      place = at;
      hasPlace = true;
      inPile = inItsPile;
    }
  };
  static constexpr int32_t kDenseIds = 1 << 12;
  bool InTable(int32_t id) const;
  Entry* FindEntry(int32_t id);
  const Entry* FindEntry(int32_t id) const;
  Entry* FindSparseEntry(int32_t id);
  Entry& EntryOf(int32_t id);           // made when missing
  Entry& EntryBeyondTable(int32_t id);  // EntryOf for an id past the table's room, or outside it
  // `recorded`: the id's entry, if any; `record`: the moving card's record, if known.
  // The pile's handles of the card and its record are handed to `card` and `model`.
  void TakeOutOfPlaces(int32_t id, Entry* recorded, const CardModel* record, CardPtr& card, CardModelPtr& model);
  void DropIfEmpty(int32_t id);
  template <class F>
  void ForEachEntry(F f) const;

  std::vector<Entry> dense_;                   // by id, for ids 0..kDenseIds-1
  std::unordered_map<int32_t, Entry> sparse_;  // every other id
  uint64_t pilesVersion_ = 0;
  std::vector<int32_t> changedCards_;
  bool destroyed_ = false;
};

// Inline: a table's build makes every card of its level through it, and a level's records have
// their ids, so only the factory's own call is left.
inline CardPtr CardStorage::CreateCard(const CardModelPtr& model, const std::shared_ptr<CardContainer>& parent) {
  if (!model || !cardsFactory_) return nullptr;
  if (model->id == 0 && !GiveNextId(*model)) return nullptr;
  return cardsFactory_->CreateCard(model, parent);
}

// The queries the deal and the field ask at every move, inline so that a question costs no call.
inline int CardStorage::SlotOf(TypesOfCardPlaces place) {
  switch (place) {
    case TypesOfCardPlaces::FIELD: return 0;
    case TypesOfCardPlaces::DECK: return 1;
    case TypesOfCardPlaces::OPEN_DECK: return 2;
    case TypesOfCardPlaces::CLOUD: return 3;
    case TypesOfCardPlaces::NEXT_PATTERNS: return 4;
    default: return -1;
  }
}

inline CardStorage::Place* CardStorage::PlaceOf(TypesOfCardPlaces place) {
  const int slot = SlotOf(place);
  if (slot < 0 || !places_[static_cast<size_t>(slot)]) return nullptr;
  return &*places_[static_cast<size_t>(slot)];
}

inline const CardStorage::Place* CardStorage::PlaceOf(TypesOfCardPlaces place) const {
  return const_cast<CardStorage*>(this)->PlaceOf(place);
}

inline const CardList& CardStorage::GetCards(TypesOfCardPlaces place) const {
  const Place* p = PlaceOf(place);
  return p ? p->cards : NoCards();
}

inline bool CardStorage::TryGetLastCard(TypesOfCardPlaces place, CardPtr& card) const {
  card.reset();
  const Place* p = PlaceOf(place);
  if (!p || p->cards.empty()) return false;
  card = p->cards.back();
  return true;
}

inline bool CardStorage::HasAnyCards(TypesOfCardPlaces place) const {
  const Place* p = PlaceOf(place);
  return p && !p->cards.empty();
}

inline int32_t CardStorage::CountCards(TypesOfCardPlaces place) const {
  const Place* p = PlaceOf(place);
  return p ? static_cast<int32_t>(p->cards.size()) : 0;
}

// An id the table has room for, in one unsigned test: a negative id's unsigned value is past any
// table's room (at most kDenseIds). The room is measured in bytes, which needs no division by an
// entry's size.
inline bool CardStorage::InTable(int32_t id) const {
  const auto bytes = reinterpret_cast<uintptr_t>(dense_.data() + dense_.size()) - reinterpret_cast<uintptr_t>(dense_.data());
  return uint64_t{static_cast<uint32_t>(id)} * sizeof(Entry) < bytes;
}

inline CardStorage::Entry* CardStorage::FindEntry(int32_t id) {
  if (InTable(id)) {
    Entry& e = dense_[static_cast<size_t>(id)];
    return e.Empty() ? nullptr : &e;
  }
  if (id >= 0 && id < kDenseIds) return nullptr;
  return FindSparseEntry(id);
}

inline CardStorage::Entry& CardStorage::EntryOf(int32_t id) {
  // Every move asks for its card's entry: the common case, an id the table has room for, costs
  // no call.
  if (InTable(id)) return dense_[static_cast<size_t>(id)];
  return EntryBeyondTable(id);
}

inline const CardStorage::Entry* CardStorage::FindEntry(int32_t id) const {
  return const_cast<CardStorage*>(this)->FindEntry(id);
}

inline const CardPtr* CardStorage::FindCard(int32_t cardId) const {
  const Entry* e = FindEntry(cardId);
  return e && e->card ? &e->card : nullptr;
}

inline const CardPtr* CardStorage::FindCardIn(int32_t cardId, TypesOfCardPlaces place) const {
  const Entry* e = FindEntry(cardId);
  return e && e->hasPlace && e->place == place && e->card ? &e->card : nullptr;
}

inline bool CardStorage::HasCardID(int32_t cardId, TypesOfCardPlaces place) const {
  const Entry* e = FindEntry(cardId);
  return e && e->hasPlace && e->place == place && e->inPile && PlaceOf(place);
}

inline bool CardStorage::TryGetPlaceOfCard(int32_t id, TypesOfCardPlaces& place) const {
  const Entry* e = FindEntry(id);
  if (!e || !e->hasPlace) return false;
  place = e->place;
  return true;
}

}  // namespace Tillbrook::Game

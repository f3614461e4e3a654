#include "game/table/CardStorage.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "game/table/Cards.h"
#include "game/table/ListRoom.h"
#include "game/table/TableCopy.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

const CardList kNoCards;
const std::vector<CardModelPtr> kNoModels;

// Erases the pile's handle at `i`. Each later handle goes down one place by a swap, as the erase
// of a vector would by moves; a move has to test the handle it overwrites, a swap has not, and a
// move from a pile is most of a tap's bookkeeping. The erased handle goes to `taken` rather than
// being dropped: a move lays the very handle on its new pile, where dropping it and copying the
// card's own would count its object down and up again.
template <class T>
[[gnu::always_inline]] inline void CloseUpOver(std::vector<std::shared_ptr<T>>& pile, size_t i, std::shared_ptr<T>& taken) {
  for (size_t j = i + 1; j < pile.size(); ++j) pile[j - 1].swap(pile[j]);
  taken = std::move(pile.back());
  pile.pop_back();
}

// Takes the pile's card placed with `record` out, its handles to `card` and `model`, the pile closed
// up over it; false, with the pile as it was, when no record of the pile is `record`. A move
// takes its card out of a pile mostly near the top: the pile is walked from the top down once,
// each handle passed over taken up into the place above it as it is passed, rather than searched
// first and closed up after, which walked the top of the pile twice. A record the walk does not
// meet (a card placed with another record of its id) costs a walk back.
[[gnu::always_inline]] inline bool TakeOutByRecord(CardList& cards, std::vector<CardModelPtr>& models, const CardModel* record,
                                                   CardPtr& card, CardModelPtr& model) {
  const size_t n = models.size();
  if (n == 0) return false;
  // The top's handles are held; its place is the one left free at the end.
  CardPtr heldCard = std::move(cards[n - 1]);
  CardModelPtr heldModel = std::move(models[n - 1]);
  size_t k = n - 1;
  while (heldModel.get() != record) {
    if (k == 0) {
      // Not met: every handle goes back down to its own place.
      for (; k + 1 < n; ++k) {
        cards[k].swap(heldCard);
        models[k].swap(heldModel);
      }
      cards[n - 1] = std::move(heldCard);
      models[n - 1] = std::move(heldModel);
      return false;
    }
    --k;
    cards[k].swap(heldCard);
    models[k].swap(heldModel);
  }
  card = std::move(heldCard);
  model = std::move(heldModel);
  cards.pop_back();
  models.pop_back();
  return true;
}

// The handle a move lays on its new pile: the one its old pile let go of when it holds the card's
// object again, a copy of the card's own otherwise (a card laid for the first time, or a pile that
// held another object under its id). The same object means the same owner: every card and record
// is made by make_shared, and no handle of one is made by aliasing another.
template <class T>
[[gnu::always_inline]] inline void ToLay(std::shared_ptr<T>& taken, const std::shared_ptr<T>& own) {
  if (taken != own) taken = own;
}

// The list of a type, made when missing. Nearly every card of a level is a plain one, the lowest
// type, whose list the map keeps first: it is taken from there without a search.
CardList& ListOfType(std::map<CARD_TYPE, CardList>& lists, CARD_TYPE type) {
  if (!lists.empty() && lists.begin()->first == type) return lists.begin()->second;
  return lists[type];
}

// A list's first card gets `room` (as many as the id table holds): laying out a round lists most
// of its cards under one type, which would otherwise regrow that list card by card. Built into
// both of its callers, which lay out every card of every round.
[[gnu::always_inline]] inline void ListUnderType(std::map<CARD_TYPE, CardList>& lists, CARD_TYPE type, const CardPtr& card,
                                                 size_t room) {
  AppendWithRoom(ListOfType(lists, type), card, room);
}

bool Movable(const CardPtr& card) { return BaseCard::IsPresent(card) && card->Model() != nullptr; }

// The card classes whose whole state is the base card's: a copy of a table takes no other.
bool CopiableCardClass(const BaseCard& card) {
  const std::type_info& t = typeid(card);
  return t == typeid(RegularCard) || t == typeid(WildCard) || t == typeid(TornadoCard) || t == typeid(OnlySuitCard);
}

}  // namespace

CardStorage::CardStorage(std::shared_ptr<ICardsFactory> cardsFactory) : cardsFactory_(std::move(cardsFactory)) {
  if (cardsFactory_) cardsFactory_->WarmUp();
}

CardStorage::~CardStorage() {
  ForEachEntry([this](int32_t, const Entry& e) {
    if (e.card && e.card->StateWatcher() == this) e.card->SetStateWatcher(nullptr);
  });
}

CardStorage::Entry* CardStorage::FindSparseEntry(int32_t id) {
  const auto it = sparse_.find(id);
  return it == sparse_.end() ? nullptr : &it->second;
}

CardStorage::Entry& CardStorage::EntryBeyondTable(int32_t id) {
  if (id >= 0 && id < kDenseIds) {
    if (static_cast<size_t>(id) >= dense_.size())
      // Room for a whole layout at the first card: a round registers ids 1 up one by one.
      dense_.resize(std::clamp<size_t>(std::max<size_t>(2 * dense_.size(), 128), static_cast<size_t>(id) + 1, kDenseIds));
    return dense_[static_cast<size_t>(id)];
  }
  return sparse_[id];
}

void CardStorage::DropIfEmpty(int32_t id) {
  if (id >= 0 && id < kDenseIds) return;
  const auto it = sparse_.find(id);
  if (it != sparse_.end() && it->second.Empty()) sparse_.erase(it);
}

template <class F>
void CardStorage::ForEachEntry(F f) const {
  for (size_t id = 0; id < dense_.size(); ++id)
    if (!dense_[id].Empty()) f(static_cast<int32_t>(id), dense_[id]);
  for (const auto& [id, e] : sparse_) f(id, e);
}

size_t CardStorage::CardAddressSet::Home(const BaseCard* card) const {
  // Card objects are at least 16 bytes apart: drop the low bits, then spread the rest.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(card) >> 4);
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void CardStorage::CardAddressSet::Grow() {
  std::vector<const BaseCard*> old = std::move(slots_);
  slots_.assign(old.empty() ? 256 : 2 * old.size(), nullptr);
  for (const BaseCard* card : old) {
    if (!card) continue;
    size_t i = Home(card);
    while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = card;
  }
}

bool CardStorage::CardAddressSet::Insert(const BaseCard* card) {
  if (2 * (size_ + 1) > slots_.size()) Grow();
  size_t i = Home(card);
  while (slots_[i]) {
    if (slots_[i] == card) return false;
    i = (i + 1) & (slots_.size() - 1);
  }
  slots_[i] = card;
  ++size_;
  return true;
}

void CardStorage::CardAddressSet::Erase(const BaseCard* card) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  size_t i = Home(card);
  while (slots_[i] && slots_[i] != card) i = (i + 1) & mask;
  if (!slots_[i]) return;
  // Linear probing: pull back every later card of the run that may sit in the freed slot, so
  // that no lookup stops early at the gap.
  for (size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
    const size_t home = Home(slots_[j]);
    const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (between) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = nullptr;
  --size_;
}

void CardStorage::CardAddressSet::Clear() {
  std::fill(slots_.begin(), slots_.end(), nullptr);
  size_ = 0;
}

void CardStorage::PilesChanged() {
  ++pilesVersion_;
  changedCards_.clear();
}

void CardStorage::OnCardStateChanged(const BaseCard& card) {
  // Told at every value a deal gives and every cover a drop lifts. The list grows a handful of
  // times a table: that growth is kept off this path, which then has no registers to save.
  const CardModelPtr& model = card.Model();
  if (!model) return;
  if (changedCards_.size() == changedCards_.capacity()) {
    NoteChangedCardGrowing(model->id);
    return;
  }
  // There is room: the push's own growth, which it would check for, cannot happen.
  if (changedCards_.end() == changedCards_.begin() + static_cast<std::ptrdiff_t>(changedCards_.capacity()))
    __builtin_unreachable();
  changedCards_.push_back(model->id);
}

void CardStorage::NoteChangedCardGrowing(int32_t id) {
  // Room for a layout's worth at the first: a deal's pass gives most cards of a table a value.
  changedCards_.reserve(std::max<size_t>(2 * changedCards_.capacity(), 64));
  changedCards_.push_back(id);
}

void CardStorage::RegisterCardPlace(TypesOfCardPlaces place) {
  const int slot = SlotOf(place);
  if (slot < 0) {
    Platform::Log::Error("CardStorage", "cannot register place " + std::to_string(static_cast<int>(place)) + ": not one place");
    return;
  }
  if (places_[static_cast<size_t>(slot)]) {
    Platform::Log::Error("CardStorage",
                         "place " + std::to_string(static_cast<int>(place)) + " is already registered; its cards are kept");
    return;
  }
  places_[static_cast<size_t>(slot)].emplace();
}

bool CardStorage::IsPlaceRegistered(TypesOfCardPlaces place) const { return PlaceOf(place) != nullptr; }

void CardStorage::Reserve(TypesOfCardPlaces place, size_t count) {
  Place* p = PlaceOf(place);
  if (!p) return;
  const size_t size = p->cards.size() + count;
  p->cards.reserve(size);
  p->models.reserve(size);
}

void CardStorage::TakeOutOfPlaces(int32_t id) {
  CardPtr card;
  CardModelPtr model;
  TakeOutOfPlaces(id, FindEntry(id), nullptr, card, model);
}

// Built into each move: a move that takes its card out of a pile is most of the registry's work
// at every tap, and the call's own cost there was a tenth of the taking out. The pile's handles of
// the card and its record go to `card` and `model` (left as they are when the id lies in no pile).
[[gnu::always_inline]] inline void CardStorage::TakeOutOfPlaces(int32_t id, Entry* recorded, const CardModel* record,
                                                                CardPtr& card, CardModelPtr& model) {
  // A card lies in the one place the registry records for it, and moves mostly from the top of a
  // pile: look there, from the top down. Building a round pops every card once, so this must not
  // walk the piles.
  if (!recorded || !recorded->hasPlace) return;
  Place* p = PlaceOf(recorded->place);
  if (!p) return;
  // The pile's records hold the ids: a record's id is set before its card is first placed.
  // A move knows its card's record, which is the one its card was placed with: that is looked
  // for by address first, which reads no record on the way. An id lies at most once in the piles
  // (every placing takes it out first), so the record found is the one the search by id finds;
  // only a card placed with another record of its id is looked for by id.
  if (record && TakeOutByRecord(p->cards, p->models, record, card, model)) {
    recorded->inPile = false;
    return;
  }
  const auto it = std::find_if(p->models.rbegin(), p->models.rend(), [id](const CardModelPtr& m) { return m && m->id == id; });
  if (it == p->models.rend()) return;
  const auto i = static_cast<std::ptrdiff_t>(p->models.size() - 1) - (it - p->models.rbegin());
  CloseUpOver(p->cards, static_cast<size_t>(i), card);
  CloseUpOver(p->models, static_cast<size_t>(i), model);
  recorded->inPile = false;
}

void CardStorage::AddCardTo(const CardPtr& card, TypesOfCardPlaces place, int32_t index) {
  if (destroyed_ || !Movable(card)) return;
  const CardModelPtr& model = card->Model();
  const int32_t id = model->id;
  // The card's entry is found once, for its old place and its new one.
  Entry& entry = EntryOf(id);
  // The card object an entry holds is listed by type already (it was when the entry took it, and
  // only RemoveCard, which lets the entry go of it, takes it off): most moves are of such cards.
  const bool typed = entry.card == card;
  // The old pile's handles of the card and its record, laid on the new pile: they are the card's
  // and its record's but for a pile that held another object under the id.
  CardPtr cardToLay;
  CardModelPtr modelToLay;
  if (entry.hasPlace) TakeOutOfPlaces(id, &entry, model.get(), cardToLay, modelToLay);
  bool inPile = false;
  if (Place* p = PlaceOf(place)) {
    ToLay(cardToLay, card);
    ToLay(modelToLay, model);
    const auto size = static_cast<int32_t>(p->cards.size());
    if (index >= size) {
      // On top, as nearly every move puts its card.
      p->cards.push_back(std::move(cardToLay));
      p->models.push_back(std::move(modelToLay));
    } else {
      const auto at = static_cast<std::ptrdiff_t>(std::max(index, 0));
      p->cards.insert(p->cards.begin() + at, std::move(cardToLay));
      p->models.insert(p->models.begin() + at, std::move(modelToLay));
    }
    inPile = true;
  }
  if (!entry.card) {
    entry.card = card;
    if (!entry.hasModel) entry.TakeModel(model);
    card->SetStateWatcher(this);
  }
  entry.PlaceAt(place, inPile);
  if (!typed && typedCards_.Insert(card.get())) ListUnderType(allCardsByType_, model->cardType, card, dense_.size());
  LastCardId = std::max(LastCardId, id);
  PilesChanged();
}

void CardStorage::PopCard(const CardPtr& card, TypesOfCardPlaces place) {
  // On top of the pile as it is once the card has left its spot: AddCardTo clamps the index to
  // the size it finds after taking the card out.
  AddCardTo(card, place, std::numeric_limits<int32_t>::max());
}

void CardStorage::PopNewCard(CardPtr&& card, TypesOfCardPlaces place) {
  if (destroyed_ || !Movable(card)) return;
  const CardModelPtr& model = card->Model();
  const int32_t id = model->id;
  Entry& entry = EntryOf(id);
  if (!entry.Empty()) {
    PopCard(card, place);
    return;
  }
  // What AddCardTo does for an entry that holds nothing: no pile to take the card out of, and
  // nothing listed by type for this entry yet. The entry takes the caller's handle.
  bool inPile = false;
  if (Place* p = PlaceOf(place)) {
    AppendWithRoom(p->cards, card);
    AppendWithRoom(p->models, model);
    inPile = true;
  }
  entry.TakeModel(model);
  card->SetStateWatcher(this);
  entry.PlaceAt(place, inPile);
  // A new card is listed nowhere yet. It is listed without a note in typedCards_: see there.
  ListUnderType(allCardsByType_, model->cardType, card, dense_.size());
  LastCardId = std::max(LastCardId, id);
  PilesChanged();
  entry.card = std::move(card);
}

void CardStorage::PopCards(const CardList& cards, TypesOfCardPlaces place) {
  for (const auto& card : cards) PopCard(card, place);
}

void CardStorage::UnshiftCard(const CardPtr& card, TypesOfCardPlaces place) { AddCardTo(card, place, 0); }

void CardStorage::Replace(TypesOfCardPlaces from, TypesOfCardPlaces to) {
  const CardList cards = CopyCards(from);
  for (const auto& card : cards) PopCard(card, to);
}

void CardStorage::RemoveCard(const CardPtr& card) {
  if (!card) return;
  int32_t id = 0;
  CardModelPtr model = card->Model();
  if (model) {
    id = model->id;
  } else {
    // A destroyed card has no record any more: find it by object.
    bool found = false;
    ForEachEntry([&](int32_t entryId, const Entry& e) {
      if (!found && e.card == card) {
        found = true;
        id = entryId;
      }
    });
    if (!found) return;
  }
  TakeOutOfPlaces(id);
  PilesChanged();
  if (card->StateWatcher() == this) card->SetStateWatcher(nullptr);
  if (Entry* e = FindEntry(id)) {
    if (e->card == card) e->card.reset();
    if (e->hasModel) {
      if (!model) model = e->model;
      e->model.reset();
      e->hasModel = false;
      e->hasPlace = false;
      e->place = TypesOfCardPlaces::NONE;
    }
    DropIfEmpty(id);
  }
  if (model) {
    const auto t = allCardsByType_.find(model->cardType);
    if (t != allCardsByType_.end()) {
      const auto it = std::find(t->second.begin(), t->second.end(), card);
      if (it != t->second.end()) {
        t->second.erase(it);
        typedCards_.Erase(card.get());
      }
    }
  }
}

CardPtr CardStorage::GetCardByCardID(int32_t cardId) const {
  const Entry* e = FindEntry(cardId);
  if (e && e->card) return e->card;
  return std::make_shared<DummyBaseCard>();
}

const CardList& CardStorage::NoCards() { return kNoCards; }

const CardList& CardStorage::GetCards(CARD_TYPE type) const {
  const auto it = allCardsByType_.find(type);
  return it == allCardsByType_.end() ? kNoCards : it->second;
}

const std::vector<CardModelPtr>& CardStorage::GetCardModels(TypesOfCardPlaces place) const {
  const Place* p = PlaceOf(place);
  return p ? p->models : kNoModels;
}

CardList CardStorage::CopyCards(TypesOfCardPlaces place) const { return GetCards(place); }

CardPtr CardStorage::GetLastCard(TypesOfCardPlaces place) const {
  const Place* p = PlaceOf(place);
  if (!p || p->cards.empty()) return std::make_shared<DummyBaseCard>();
  return p->cards.back();
}

bool CardStorage::TryGetPreviousCard(TypesOfCardPlaces place, CardPtr& card) const {
  card.reset();
  const Place* p = PlaceOf(place);
  if (!p || p->cards.size() < 2) return false;
  card = p->cards[p->cards.size() - 2];
  return true;
}

std::shared_ptr<CardsLayer> CardStorage::CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) {
  return cardsFactory_ ? cardsFactory_->CreateCardsLayer(parent) : nullptr;
}

namespace {
// Out of line: the message's strings would have every card made set up their room.
[[gnu::cold, gnu::noinline]] void LogNoIdLeft(int32_t lastId) {
  Platform::Log::Error("CardStorage", "no card id is left above " + std::to_string(lastId) + "; no card is made");
}
}  // namespace

bool CardStorage::GiveNextId(CardModel& model) {
  if (LastCardId == std::numeric_limits<int32_t>::max()) {
    LogNoIdLeft(LastCardId);
    return false;
  }
  LastCardId += 1;
  model.id = LastCardId;
  return true;
}

CardList CardStorage::CreateCards(CARD_TYPE type, int32_t count, const std::shared_ptr<CardContainer>& parent) {
  CardList cards;
  for (int32_t i = 0; i < count; ++i) {
    auto model = std::make_shared<CardModel>(0);
    model->cardType = type;
    auto card = CreateCard(model, parent);
    if (!card) continue;
    card->TouchDisable();
    card->Hide();
    cards.push_back(std::move(card));
  }
  return cards;
}

CardPtr CardStorage::ReplaceCard(const CardPtr& card, CARD_TYPE newCardType) {
  if (!Movable(card)) return card;
  auto copy = card->Model()->Clone();
  copy->features.UsedByFeature = FeatureInfo{};
  copy->cardType = newCardType;
  const auto parent = card->Parent();
  const int32_t order = card->GetOrderIndex();
  const int32_t sibling = card->GetSiblingIndex();
  // Make the new card before the old one goes, so a type without a card class leaves the old
  // card where it was.
  auto replacement = cardsFactory_ ? cardsFactory_->CreateCard(copy, parent) : nullptr;
  if (!replacement) {
    Platform::Log::Error("CardStorage", "no card class for type " + std::to_string(static_cast<int>(newCardType)) + "; card " +
                                            std::to_string(copy->id) + " is kept");
    return card;
  }
  RemoveCard(card);
  DestroyCard(card);
  replacement->SetOrderIndex(order);
  if (parent && sibling >= 0) parent->SetSiblingIndex(*replacement, sibling);
  replacement->PutInPlace();
  PopCard(replacement, TypesOfCardPlaces::FIELD);
  return replacement;
}

void CardStorage::DestroyCard(const CardPtr& card) {
  if (!card || !card->IsAlive()) return;
  card->Destroy();
  if (auto parent = card->Parent()) parent->Detach(card);
}

void CardStorage::Destroy() {
  // In id order, so that Destroyed listeners run in the same order every time.
  std::vector<std::pair<int32_t, CardPtr>> cards;
  cards.reserve(dense_.size() + sparse_.size());  // room for every id at once: a table has a few hundred
  ForEachEntry([&](int32_t id, const Entry& e) {
    if (e.card) cards.emplace_back(id, e.card);
  });
  // The table's ids come in order already; only ids outside it need sorting in.
  if (!sparse_.empty()) std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Every card is destroyed first, in id order; then the containers let go of the cards this
  // teardown destroyed, the last id first. The cards of a container were attached in id order,
  // so each one goes from the top of its container's list: letting go of them in id order would
  // close up the whole list over every card taken from its bottom.
  size_t destroyed = 0;  // the cards destroyed here, gathered at the front of the list
  for (auto& entry : cards) {
    CardPtr& card = entry.second;
    if (!card) continue;
    const bool alive = card->IsAlive();
    if (alive) card->Destroy();
    if (card->StateWatcher() == this) card->SetStateWatcher(nullptr);
    if (alive) cards[destroyed++].second = std::move(card);
  }
  for (size_t i = destroyed; i-- > 0;) {
    const CardPtr& card = cards[i].second;
    if (auto parent = card->Parent()) parent->Detach(card);
  }
  for (auto& p : places_) p.reset();
  PilesChanged();
  dense_.clear();
  sparse_.clear();
  allCardsByType_.clear();
  typedCards_.Clear();
  destroyed_ = true;
}

void CardStorage::MatchCards(const CardStorage& source, TableCopyMap& map) const {
  size_t entries = 0;
  ForEachEntry([&](int32_t, const Entry&) { ++entries; });
  size_t sourceEntries = 0;
  map.ReserveIds(source.dense_.size());
  source.ForEachEntry([&](int32_t id, const Entry& from) {
    ++sourceEntries;
    const Entry* to = FindEntry(id);
    if (!to || !from.card != !to->card || from.hasModel != to->hasModel) {
      map.Refuse("card " + std::to_string(id) + " differs between the tables");
      return;
    }
    // A card mostly holds its id's record itself, on both tables: the two are matched at once.
    const bool sameRecords =
        from.card && from.hasModel && from.model && from.card->Model() == from.model && to->card->Model() == to->model;
    if (from.hasModel && !sameRecords) map.AddModel(from.model.get(), to->model);
    if (!from.card) return;
    // Bound first: typeid of an expression through the handle would be evaluated, not just typed.
    const BaseCard& fromCard = *from.card;
    const BaseCard& toCard = *to->card;
    if (typeid(fromCard) != typeid(toCard) || !CopiableCardClass(fromCard) || !fromCard.Model() != !toCard.Model()) {
      map.Refuse("card " + std::to_string(id) + " is of a class the copy does not take");
      return;
    }
    if (sameRecords) {
      map.AddCardWithModel(from.card.get(), to->card, to->model);
      return;
    }
    map.AddCard(from.card.get(), to->card);
    if (from.card->Model()) map.AddModel(from.card->Model().get(), to->card->Model());
  });
  if (entries != sourceEntries) map.Refuse("the tables have different cards");
  if (destroyed_ || source.destroyed_) map.Refuse("a torn-down table");
}

void CardStorage::CopyStateFrom(const CardStorage& source, TableCopyMap& map) {
  // The records first: a card's record may be linked to others, all matched already.
  source.ForEachEntry([&](int32_t id, const Entry& from) {
    Entry& to = EntryOf(id);
    if (from.hasModel && to.model) to.model->CopyStateFrom(*from.model, map);
    if (from.card && to.card) {
      if (from.card->Model() && to.card->Model() && to.card->Model() != to.model)
        to.card->Model()->CopyStateFrom(*from.card->Model(), map);
      to.card->CopyStateFrom(*from.card, map);
    }
    to.hasPlace = from.hasPlace;
    to.place = from.place;
    to.inPile = from.inPile;
  });
  // The piles and the lists by type are refilled where the copy has them already: the copy was
  // built with the same places and types, so their room serves again.
  for (size_t slot = 0; slot < places_.size(); ++slot) {
    if (!source.places_[slot]) {
      places_[slot].reset();
      continue;
    }
    const Place& from = *source.places_[slot];
    Place& to = places_[slot] ? *places_[slot] : places_[slot].emplace();
    map.CardsAndModels(from.cards, from.models, to.cards, to.models);
  }
  bool typesKept = true;  // every list by type held its counterparts already, in their order
  for (auto it = allCardsByType_.begin(); it != allCardsByType_.end();) {
    if (source.allCardsByType_.count(it->first)) {
      ++it;
      continue;
    }
    it = allCardsByType_.erase(it);
    typesKept = false;
  }
  for (const auto& [type, cards] : source.allCardsByType_) {
    const auto [at, made] = allCardsByType_.try_emplace(type);
    typesKept = map.Cards(cards, at->second) && !made && typesKept;
  }
  // The set of listed cards is only built again when the lists changed: a copy's lists, built as
  // the source's were, mostly come out as they were. What the set must hold (every listed card its
  // entry does not hold) depends on the lists and the entries' cards alone, and the copy changes
  // no entry's card: lists kept as they were keep the set right as it was, however many of their
  // cards PopNewCard listed without it. Built again, it holds every listed card.
  if (!typesKept) {
    typedCards_.Clear();
    for (const auto& [type, list] : allCardsByType_)
      for (const auto& card : list) typedCards_.Insert(card.get());
  }
  LastCardId = source.LastCardId;
  pilesVersion_ = source.pilesVersion_;
  changedCards_ = source.changedCards_;
}

}  // namespace Tillbrook::Game

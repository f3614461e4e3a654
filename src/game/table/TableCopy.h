#pragma once
// Taking a table's whole moment into another table built from the same level: every manager and card
// of the copy is built and wired as the game builds it, then takes its source's state. Cards, their
// records and the containers are matched by id; each value is copied once, so that what the
// source shares (a face held by a card and by the shoe) stays shared in the copy. A manager that
// meets a state it cannot take refuses, and the whole copy is then not to be used.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueBlock.h"
#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

class CardContainer;

class TableCopyMap {
 public:
  // Cards and records are matched by id: each is found again through its id (a list, for the
  // few hundred ids of a level), and checked to be the very source object matched. A listed
  // id's counterpart is kept by the address of the handle passed (the copy table's own, which
  // stays where it is and unchanged while the map serves), so matching counts no reference.
  void AddCard(const BaseCard* source, const CardPtr& copy);
  void AddModel(const CardModel* source, const CardModelPtr& copy);
  // AddModel of the source card's own record, then AddCard: the two share an id's place.
  // Inline: matching asks it for nearly every card, nearly always for an id's free place.
  void AddCardWithModel(const BaseCard* source, const CardPtr& copy, const CardModelPtr& copyModel) {
    const CardModel* sourceModel = source->Model().get();
    const int32_t id = sourceModel->id;
    if (id >= 0 && static_cast<size_t>(id) < byId_.size()) {
      ById& slot = byId_[static_cast<size_t>(id)];
      if (!slot.sourceModel && !slot.sourceCard) {
        slot.sourceModel = sourceModel;
        slot.model = &copyModel;
        slot.sourceCard = source;
        slot.card = &copy;
        return;
      }
    }
    AddOther(source, copy, copyModel);
  }
  // Room for the ids below `count` at once: a table's ids come in rising order, and the list
  // would otherwise grow at every one of them.
  void ReserveIds(size_t count);
  void ReserveValues(size_t count);
  void AddContainer(const CardContainer* source, std::shared_ptr<CardContainer> copy);

  // The copy's counterpart of a source object; none for none. A source object the copy has
  // no counterpart of refuses the copy.
  CardPtr Card(const BaseCard* source);
  CardPtr Card(const CardPtr& source) { return Card(source.get()); }
  // The handle is the copy table's own or the map's: valid while the map serves.
  const CardModelPtr& Model(const CardModel* source);
  // The counterparts of a whole list, in its order, into `to` (its room kept). True when `to`
  // held them all already, each at its place: a list of the copy built as the source's was.
  bool Cards(const CardList& from, CardList& to) { return CardsFrom(from, to, 0); }
  void Models(const std::vector<CardModelPtr>& from, std::vector<CardModelPtr>& to) { ModelsFrom(from, to, 0); }
  // Cards and Models of a pile's two lists, a card and its record side by side: both are found
  // through their id's one place while each card holds the record beside it.
  void CardsAndModels(const CardList& fromCards, const std::vector<CardModelPtr>& fromModels, CardList& toCards,
                      std::vector<CardModelPtr>& toModels);
  const std::shared_ptr<CardContainer>& Container(const CardContainer* source);
  // The same for a card's own handle to its container, as Container(source.lock().get()) answers.
  // Every card of a copy asks this: its container is found by the handle's owner, without
  // counting a reference on it to learn its address.
  // Inline for the container found last, which the cards of one container, mostly coming one
  // after another, nearly always ask for.
  const std::shared_ptr<CardContainer>& ContainerOf(const std::weak_ptr<CardContainer>& source) {
    if (lastContainer_ < containers_.size() && source.use_count() > 0) {
      const MatchedContainer& last = containers_[lastContainer_];
      if (last.sourceOwner.use_count() > 0 && !source.owner_before(last.sourceOwner) && !last.sourceOwner.owner_before(source))
        return last.copy;
    }
    return AnyContainerOf(source);
  }
  // The copy's value for a source value, made on first sight. `spare`, when only its holder
  // still holds it, is a value of the copy about to be dropped: it takes the source's fields and
  // serves as the copy instead of a new one. The others are made in one block for all the values
  // ReserveValues expects (a layout made again holds its values in a block too, so a copy's own
  // records mostly have no spare to give), so a copy makes and frees no value per card.
  CardValuePtr Value(const CardValuePtr& source);
  CardValuePtr Value(const CardValuePtr& source, CardValuePtr&& spare);  // `spare` is moved from only when taken

  void Refuse(std::string why) {
    if (refusal_.empty()) refusal_ = std::move(why);
  }
  bool Refused() const { return !refusal_.empty(); }
  const std::string& Refusal() const { return refusal_; }

 private:
  // What one id matched: its card and its record, each with the source object it stands for.
  struct ById {
    const BaseCard* sourceCard = nullptr;
    const CardModel* sourceModel = nullptr;
    const CardPtr* card = nullptr;
    const CardModelPtr* model = nullptr;
  };
  static constexpr int32_t kListedIds = 1 << 12;
  static int32_t IdOf(const BaseCard* card) { return card->Model() ? card->Model()->id : -1; }
  ById* SlotFor(int32_t id) {
    if (id < 0 || id >= kListedIds) return nullptr;
    if (static_cast<size_t>(id) >= byId_.size()) GrowIds(static_cast<size_t>(id) + 1);
    return &byId_[static_cast<size_t>(id)];
  }
  void AddOther(const BaseCard* source, const CardPtr& copy, const CardModelPtr& copyModel);  // AddCardWithModel, any case
  void GrowIds(size_t count);
  std::vector<ById> byId_;
  std::unordered_map<const BaseCard*, CardPtr> cards_;  // cards of other ids
  std::unordered_map<const CardModel*, CardModelPtr> models_;
  const CardPtr* ListedCard(const BaseCard* source) const;  // none when the source is not listed
  const CardModelPtr* ListedModel(const CardModel* source) const;
  // The matched ids as a walk of a whole list reads them: no lookup adds an id, so their place and
  // count are read once before the walk, rather than again after every handle it stores.
  struct IdList {
    const ById* at;
    size_t count;
  };
  IdList Ids() const { return {byId_.data(), byId_.size()}; }
  static const CardPtr* ListedCard(IdList ids, const BaseCard* source);
  static const CardModelPtr* ListedModel(IdList ids, const CardModel* source);
  // Cards and Models for the places from `first` on, those before it taken already.
  bool CardsFrom(const CardList& from, CardList& to, size_t first);
  void ModelsFrom(const std::vector<CardModelPtr>& from, std::vector<CardModelPtr>& to, size_t first);
  CardPtr OtherCard(const BaseCard* source);
  const CardModelPtr& OtherModel(const CardModel* source);
  // A table has a dozen containers and every card asks for its own: a short list is searched
  // faster than a map is hashed, starting from the last one found, since the cards of one
  // container mostly come one after another.
  struct MatchedContainer {
    const CardContainer* source;
    std::weak_ptr<const CardContainer> sourceOwner;  // the source's own handle to itself; none if no one owns it
    std::shared_ptr<CardContainer> copy;
  };
  std::vector<MatchedContainer> containers_;
  const std::shared_ptr<CardContainer>& AnyContainerOf(const std::weak_ptr<CardContainer>& source);  // ContainerOf, any case
  size_t lastContainer_ = 0;
  // The values by source address: a copy asks for a face per card, so they are found through a
  // flat table probed in place (a power of two long, at most half full) rather than a node map.
  // The table holds only each value's place in the list of values met, one past it (0: free): it
  // is made and freed at every copy, where a table of the handles themselves, several times as
  // large, was filled and walked again for a handle in each of its free slots.
  std::vector<std::pair<const CardValueModel*, CardValuePtr>> values_;  // in the order met
  std::vector<uint32_t> valueSlots_;
  CardValueBlock newValues_;  // the copies no spare serves for
  size_t ValueHome(const CardValueModel* source) const;
  void GrowValues(size_t slots);
  std::string refusal_;
};

}  // namespace Tillbrook::Game

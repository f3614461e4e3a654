#include "game/table/TableCopy.h"

#include "game/table/CardContainer.h"

namespace Tillbrook::Game {

namespace {
const CardModelPtr kNoModel;
}  // namespace

void TableCopyMap::ReserveIds(size_t count) {
  if (count > static_cast<size_t>(kListedIds)) count = static_cast<size_t>(kListedIds);
  if (count > byId_.size()) byId_.resize(count);
}

// Matching asks for a slot per card and per record, nearly always one ReserveIds made room for:
// the growing is kept out of the way of that path.
[[gnu::noinline]] void TableCopyMap::GrowIds(size_t count) { byId_.resize(count); }

void TableCopyMap::AddCard(const BaseCard* source, const CardPtr& copy) {
  ById* slot = source ? SlotFor(IdOf(source)) : nullptr;
  if (slot && (!slot->sourceCard || slot->sourceCard == source)) {
    slot->sourceCard = source;
    slot->card = &copy;
    return;
  }
  cards_[source] = copy;
}

void TableCopyMap::AddModel(const CardModel* source, const CardModelPtr& copy) {
  ById* slot = source ? SlotFor(source->id) : nullptr;
  if (slot && (!slot->sourceModel || slot->sourceModel == source)) {
    slot->sourceModel = source;
    slot->model = &copy;
    return;
  }
  models_[source] = copy;
}

void TableCopyMap::AddOther(const BaseCard* source, const CardPtr& copy, const CardModelPtr& copyModel) {
  AddModel(source->Model().get(), copyModel);
  AddCard(source, copy);
}

CardPtr TableCopyMap::OtherCard(const BaseCard* source) {
  const auto it = cards_.find(source);
  if (it != cards_.end()) return it->second;
  Refuse("a card the copy does not have");
  return nullptr;
}

const CardModelPtr& TableCopyMap::OtherModel(const CardModel* source) {
  const auto it = models_.find(source);
  if (it != models_.end()) return it->second;
  Refuse("a card record the copy does not have (id " + std::to_string(source->id) + ")");
  return kNoModel;
}

// Out of line on purpose: inlined, these grow the registry's own code (it includes this header)
// enough that its moves lose inlining worth more than the calls saved here. The lists below are
// taken whole instead, so that the per-card lookup is inlined here.
inline const CardPtr* TableCopyMap::ListedCard(IdList ids, const BaseCard* source) {
  const int32_t id = IdOf(source);
  if (id >= 0 && static_cast<size_t>(id) < ids.count && ids.at[static_cast<size_t>(id)].sourceCard == source)
    return ids.at[static_cast<size_t>(id)].card;
  return nullptr;
}

inline const CardModelPtr* TableCopyMap::ListedModel(IdList ids, const CardModel* source) {
  const int32_t id = source->id;
  if (id >= 0 && static_cast<size_t>(id) < ids.count && ids.at[static_cast<size_t>(id)].sourceModel == source)
    return ids.at[static_cast<size_t>(id)].model;
  return nullptr;
}

const CardPtr* TableCopyMap::ListedCard(const BaseCard* source) const { return ListedCard(Ids(), source); }

const CardModelPtr* TableCopyMap::ListedModel(const CardModel* source) const { return ListedModel(Ids(), source); }

CardPtr TableCopyMap::Card(const BaseCard* source) {
  if (!source) return nullptr;
  if (const CardPtr* listed = ListedCard(source)) return *listed;
  return OtherCard(source);
}

const CardModelPtr& TableCopyMap::Model(const CardModel* source) {
  if (!source) return kNoModel;
  if (const CardModelPtr* listed = ListedModel(source)) return *listed;
  return OtherModel(source);
}

// The copy was built from the same layout, so its list mostly holds the right object at the same
// place already: taken over in place, a handle that stays the same costs no count on its object.
bool TableCopyMap::CardsFrom(const CardList& from, CardList& to, size_t first) {
  const size_t n = from.size();
  bool same = to.size() == n;
  if (to.size() > n) to.erase(to.begin() + static_cast<std::ptrdiff_t>(n), to.end());
  to.reserve(n);
  const size_t kept = to.size();
  const IdList ids = Ids();
  const CardPtr* const source = from.data();  // read once: the walk changes no source list
  for (size_t i = first; i < n; ++i) {
    const CardPtr& card = source[i];
    const CardPtr* listed = card ? ListedCard(ids, card.get()) : nullptr;
    if (i < kept) {
      if (listed) {
        same = same && to[i] == *listed;
        to[i] = *listed;
      } else {
        CardPtr other = Card(card.get());
        same = same && to[i] == other;
        to[i] = std::move(other);
      }
    } else if (listed) {
      to.push_back(*listed);
    } else {
      to.push_back(Card(card.get()));
    }
  }
  return same;
}

void TableCopyMap::ModelsFrom(const std::vector<CardModelPtr>& from, std::vector<CardModelPtr>& to, size_t first) {
  const size_t n = from.size();
  if (to.size() > n) to.erase(to.begin() + static_cast<std::ptrdiff_t>(n), to.end());
  to.reserve(n);
  const size_t kept = to.size();
  const IdList ids = Ids();
  const CardModelPtr* const source = from.data();  // read once: the walk changes no source list
  for (size_t i = first; i < n; ++i) {
    const CardModelPtr& model = source[i];
    const CardModelPtr* listed = model ? ListedModel(ids, model.get()) : nullptr;
    if (i < kept) {
      if (listed)
        to[i] = *listed;
      else
        to[i] = Model(model.get());
    } else if (listed) {
      to.push_back(*listed);
    } else {
      to.push_back(Model(model.get()));
    }
  }
}

void TableCopyMap::CardsAndModels(const CardList& fromCards, const std::vector<CardModelPtr>& fromModels, CardList& toCards,
                                  std::vector<CardModelPtr>& toModels) {
  const size_t n = fromCards.size();
  size_t done = 0;
  if (fromModels.size() == n) {
    if (toCards.size() > n) toCards.erase(toCards.begin() + static_cast<std::ptrdiff_t>(n), toCards.end());
    if (toModels.size() > n) toModels.erase(toModels.begin() + static_cast<std::ptrdiff_t>(n), toModels.end());
    toCards.reserve(n);
    toModels.reserve(n);
    // The card and the record of a place are each the one listed under the record's id, as
    // ListedCard and ListedModel find them: the rest, from the first that is not, goes the
    // general way, the cards first, as the two walks would take it.
    // The source lists' places and the lengths the copy's lists kept are read once: the walk only
    // appends past those lengths, and it changes no source list.
    const IdList ids = Ids();
    const CardPtr* const sourceCards = fromCards.data();
    const CardModelPtr* const sourceModels = fromModels.data();
    const size_t keptCards = toCards.size(), keptModels = toModels.size();
    for (; done < n; ++done) {
      const BaseCard* card = sourceCards[done].get();
      const CardModel* model = sourceModels[done].get();
      if (!card || !model || card->Model().get() != model) break;
      const int32_t id = model->id;
      if (id < 0 || static_cast<size_t>(id) >= ids.count) break;
      const ById& slot = ids.at[static_cast<size_t>(id)];
      if (slot.sourceCard != card || slot.sourceModel != model) break;
      if (done < keptCards)
        toCards[done] = *slot.card;
      else
        toCards.push_back(*slot.card);
      if (done < keptModels)
        toModels[done] = *slot.model;
      else
        toModels.push_back(*slot.model);
    }
    if (done == n) return;
  }
  CardsFrom(fromCards, toCards, done);
  ModelsFrom(fromModels, toModels, done);
}

void TableCopyMap::AddContainer(const CardContainer* source, std::shared_ptr<CardContainer> copy) {
  if (containers_.empty()) containers_.reserve(16);  // a table's dozen, without growing one by one
  for (auto& matched : containers_)
    if (matched.source == source) {
      matched.copy = std::move(copy);
      return;
    }
  containers_.push_back({source, source ? source->weak_from_this() : std::weak_ptr<const CardContainer>(), std::move(copy)});
}

const std::shared_ptr<CardContainer>& TableCopyMap::Container(const CardContainer* source) {
  static const std::shared_ptr<CardContainer> kNone;
  if (!source) return kNone;
  const size_t count = containers_.size();
  for (size_t n = 0, i = lastContainer_; n < count; ++n, i = i + 1 == count ? 0 : i + 1)
    if (containers_[i].source == source) {
      lastContainer_ = i;
      return containers_[i].copy;
    }
  Refuse("a card container the copy does not have");
  return kNone;
}

const std::shared_ptr<CardContainer>& TableCopyMap::AnyContainerOf(const std::weak_ptr<CardContainer>& source) {
  // A live handle shares its owner with exactly one matched container, the one it points to; an
  // empty or expired one, or one of a container not matched, is answered as before.
  if (source.use_count() > 0) {
    const size_t count = containers_.size();
    for (size_t n = 0, i = lastContainer_; n < count; ++n, i = i + 1 == count ? 0 : i + 1) {
      const MatchedContainer& matched = containers_[i];
      if (matched.sourceOwner.use_count() > 0 && !source.owner_before(matched.sourceOwner) &&
          !matched.sourceOwner.owner_before(source)) {
        lastContainer_ = i;
        return matched.copy;
      }
    }
  }
  return Container(source.lock().get());
}

size_t TableCopyMap::ValueHome(const CardValueModel* source) const {
  // Values are at least 16 bytes apart: drop the low bits, then spread the rest.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source) >> 4);
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (valueSlots_.size() - 1);
}

void TableCopyMap::GrowValues(size_t slots) {
  valueSlots_.assign(slots, 0);
  values_.reserve(slots / 2);
  for (size_t k = 0; k < values_.size(); ++k) {
    size_t i = ValueHome(values_[k].first);
    while (valueSlots_[i]) i = (i + 1) & (valueSlots_.size() - 1);
    valueSlots_[i] = static_cast<uint32_t>(k + 1);
  }
}

void TableCopyMap::ReserveValues(size_t count) {
  newValues_.SetRoom(count);
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  if (slots > valueSlots_.size()) GrowValues(slots);
}

CardValuePtr TableCopyMap::Value(const CardValuePtr& source) {
  CardValuePtr none;
  return Value(source, std::move(none));
}

CardValuePtr TableCopyMap::Value(const CardValuePtr& source, CardValuePtr&& spare) {
  const CardValueModel* const key = source.get();
  if (!key) return nullptr;
  // The count of values met is read once: a value met first is put at that place, and the list,
  // given room for half the slots, does not move while they serve.
  const size_t met = values_.size();
  if (2 * (met + 1) > valueSlots_.size()) GrowValues(valueSlots_.empty() ? 16 : 2 * valueSlots_.size());
  const size_t last = valueSlots_.size() - 1;
  size_t i = ValueHome(key);
  for (uint32_t k; (k = valueSlots_[i]) != 0; i = (i + 1) & last)
    if (values_[k - 1].first == key) return values_[k - 1].second;
  // A spare held by no one else is seen by no one but the copy: filling it in place is the
  // same as making a new value.
  if (spare && spare.use_count() == 1) {
    *spare = *source;
    values_.emplace_back(key, std::move(spare));
  } else {
    values_.emplace_back(key, newValues_.Make(*source));
  }
  valueSlots_[i] = static_cast<uint32_t>(met + 1);
  return values_.back().second;
}

}  // namespace Tillbrook::Game

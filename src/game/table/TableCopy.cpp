#include "game/table/TableCopy.h"

#include "game/table/CardContainer.h"

namespace Tillbrook::Game {

namespace {
template <class List>
auto* SlotFor(List& list, int32_t id, int32_t limit) {
  if (id < 0 || id >= limit) return static_cast<typename List::value_type*>(nullptr);
  if (static_cast<size_t>(id) >= list.size()) list.resize(static_cast<size_t>(id) + 1);
  return &list[static_cast<size_t>(id)];
}
template <class List, class T>
const auto* Listed(const List& list, int32_t id, const T* source) {
  const bool listed = id >= 0 && static_cast<size_t>(id) < list.size() && list[static_cast<size_t>(id)].source == source;
  return listed ? &list[static_cast<size_t>(id)] : nullptr;
}
}  // namespace

void TableCopyMap::AddCard(const BaseCard* source, CardPtr copy) {
  const int32_t id = source && source->Model() ? source->Model()->id : -1;
  if (auto* slot = SlotFor(cardsById_, id, kListedIds); slot && (!slot->source || slot->source == source)) {
    slot->source = source;
    slot->copy = std::move(copy);
    return;
  }
  cards_[source] = std::move(copy);
}

void TableCopyMap::AddModel(const CardModel* source, CardModelPtr copy) {
  const int32_t id = source ? source->id : -1;
  if (auto* slot = SlotFor(modelsById_, id, kListedIds); slot && (!slot->source || slot->source == source)) {
    slot->source = source;
    slot->copy = std::move(copy);
    return;
  }
  models_[source] = std::move(copy);
}

CardPtr TableCopyMap::Card(const BaseCard* source) {
  if (!source) return nullptr;
  if (const auto* listed = Listed(cardsById_, source->Model() ? source->Model()->id : -1, source)) return listed->copy;
  const auto it = cards_.find(source);
  if (it != cards_.end()) return it->second;
  Refuse("a card the copy does not have");
  return nullptr;
}

CardModelPtr TableCopyMap::Model(const CardModel* source) {
  if (!source) return nullptr;
  if (const auto* listed = Listed(modelsById_, source->id, source)) return listed->copy;
  const auto it = models_.find(source);
  if (it != models_.end()) return it->second;
  Refuse("a card record the copy does not have (id " + std::to_string(source->id) + ")");
  return nullptr;
}

void TableCopyMap::AddContainer(const CardContainer* source, std::shared_ptr<CardContainer> copy) {
  for (auto& [from, to] : containers_)
    if (from == source) {
      to = std::move(copy);
      return;
    }
  containers_.emplace_back(source, std::move(copy));
}

std::shared_ptr<CardContainer> TableCopyMap::Container(const CardContainer* source) {
  if (!source) return nullptr;
  for (const auto& [from, to] : containers_)
    if (from == source) return to;
  Refuse("a card container the copy does not have");
  return nullptr;
}

size_t TableCopyMap::ValueHome(const CardValueModel* source) const {
  // Values are at least 16 bytes apart: drop the low bits, then spread the rest.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source) >> 4);
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (values_.size() - 1);
}

void TableCopyMap::GrowValues(size_t slots) {
  std::vector<std::pair<const CardValueModel*, CardValuePtr>> old = std::move(values_);
  values_.clear();
  values_.resize(slots);
  for (auto& entry : old) {
    if (!entry.first) continue;
    size_t i = ValueHome(entry.first);
    while (values_[i].first) i = (i + 1) & (values_.size() - 1);
    values_[i] = std::move(entry);
  }
}

void TableCopyMap::ReserveValues(size_t count) {
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  if (slots > values_.size()) GrowValues(slots);
}

CardValuePtr TableCopyMap::Value(const CardValuePtr& source) {
  if (!source) return nullptr;
  if (2 * (valueCount_ + 1) > values_.size()) GrowValues(values_.empty() ? 16 : 2 * values_.size());
  size_t i = ValueHome(source.get());
  while (values_[i].first && values_[i].first != source.get()) i = (i + 1) & (values_.size() - 1);
  if (!values_[i].first) {
    values_[i] = {source.get(), std::make_shared<CardValueModel>(*source)};
    ++valueCount_;
  }
  return values_[i].second;
}

}  // namespace Tillbrook::Game

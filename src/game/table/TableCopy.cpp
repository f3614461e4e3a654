#include "game/table/TableCopy.h"

#include "game/table/CardContainer.h"

namespace Tillbrook::Game {

CardPtr TableCopyMap::Card(const BaseCard* source) {
  if (!source) return nullptr;
  const auto it = cards_.find(source);
  if (it != cards_.end()) return it->second;
  Refuse("a card the copy does not have");
  return nullptr;
}

CardModelPtr TableCopyMap::Model(const CardModel* source) {
  if (!source) return nullptr;
  const auto it = models_.find(source);
  if (it != models_.end()) return it->second;
  Refuse("a card record the copy does not have (id " + std::to_string(source->id) + ")");
  return nullptr;
}

std::shared_ptr<CardContainer> TableCopyMap::Container(const CardContainer* source) {
  if (!source) return nullptr;
  const auto it = containers_.find(source);
  if (it != containers_.end()) return it->second;
  Refuse("a card container the copy does not have");
  return nullptr;
}

CardValuePtr TableCopyMap::Value(const CardValuePtr& source) {
  if (!source) return nullptr;
  CardValuePtr& copy = values_[source.get()];
  if (!copy) copy = std::make_shared<CardValueModel>(*source);
  return copy;
}

}  // namespace Tillbrook::Game

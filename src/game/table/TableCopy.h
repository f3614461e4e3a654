#pragma once
// Taking a table's whole moment into another table built from the same level: every manager and card
// of the copy is built and wired as the game builds it, then takes its source's state. Cards, their
// records and the containers are matched by id; each value is copied once, so that what the
// source shares (a face held by a card and by the shoe) stays shared in the copy. A manager that
// meets a state it cannot take refuses, and the whole copy is then not to be used.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

class CardContainer;

class TableCopyMap {
 public:
  // Cards and records are matched by id: each is found again through its id (a list, for the
  // few hundred ids of a level), and checked to be the very source object matched.
  void AddCard(const BaseCard* source, CardPtr copy);
  void AddModel(const CardModel* source, CardModelPtr copy);
  void ReserveValues(size_t count);
  void AddContainer(const CardContainer* source, std::shared_ptr<CardContainer> copy);

  // The copy's counterpart of a source object; none for none. A source object the copy has
  // no counterpart of refuses the copy.
  CardPtr Card(const BaseCard* source);
  CardPtr Card(const CardPtr& source) { return Card(source.get()); }
  CardModelPtr Model(const CardModel* source);
  std::shared_ptr<CardContainer> Container(const CardContainer* source);
  // The copy's value for a source value, made on first sight.
  CardValuePtr Value(const CardValuePtr& source);

  void Refuse(std::string why) {
    if (refusal_.empty()) refusal_ = std::move(why);
  }
  bool Refused() const { return !refusal_.empty(); }
  const std::string& Refusal() const { return refusal_; }

 private:
  template <class T>
  struct ById {
    const T* source = nullptr;
    std::shared_ptr<T> copy;
  };
  static constexpr int32_t kListedIds = 1 << 12;
  std::vector<ById<BaseCard>> cardsById_;
  std::vector<ById<CardModel>> modelsById_;
  std::unordered_map<const BaseCard*, CardPtr> cards_;  // cards of other ids
  std::unordered_map<const CardModel*, CardModelPtr> models_;
  // A table has a dozen containers and every card asks for its own: a short list is searched
  // faster than a map is hashed.
  std::vector<std::pair<const CardContainer*, std::shared_ptr<CardContainer>>> containers_;
  // The values by source address: a copy asks for a face per card, so they are a flat table
  // probed in place (a power of two long, at most half full) rather than a node map.
  std::vector<std::pair<const CardValueModel*, CardValuePtr>> values_;
  size_t valueCount_ = 0;
  size_t ValueHome(const CardValueModel* source) const;
  void GrowValues(size_t slots);
  std::string refusal_;
};

}  // namespace Tillbrook::Game

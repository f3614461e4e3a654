#pragma once
// Where card objects are placed: a container owns its cards in sibling order and tells where its
// origin lies on the table. The card layers of the field, the deck, the open deck and the cloud
// are containers; a view layer attaches scene objects to them later.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class CardContainer : public std::enable_shared_from_this<CardContainer> {
 public:
  // Written out, as BaseCard's is and for its reason: a make_shared of a class whose constructor
  // is only defaulted clears the whole object first. Every member carries its own initialiser.
  CardContainer() {}
  virtual ~CardContainer() = default;
  CardContainer(const CardContainer&) = delete;
  CardContainer& operator=(const CardContainer&) = delete;

  // Appends the card (index -1) or inserts it at the index, taking it from its old container.
  void Attach(const std::shared_ptr<BaseCard>& card, int32_t index = -1);
  // Takes the card out; false when it is not a child of this container.
  bool Detach(const std::shared_ptr<BaseCard>& card);
  int32_t IndexOf(const BaseCard& card) const;
  // Moves a child to another sibling position (clamped to the children).
  void SetSiblingIndex(const BaseCard& card, int32_t index);
  const std::vector<std::shared_ptr<BaseCard>>& Children() const { return children_; }
  // Room for `count` more children, for a container about to be filled.
  void Reserve(size_t count) { children_.reserve(children_.size() + count); }
  // Destroys every card of the container and takes it out.
  void DestroyCards();
  // Takes the children (the copy's cards, in the source's order) and the placing of the same
  // container on another table of the level.
  void CopyStateFrom(const CardContainer& source, class TableCopyMap& map);

  // Where local card positions are measured from, and their scale, on the table.
  Platform::Vector3 origin;
  float scale = 1.0f;
  Platform::Vector3 ToWorld(Platform::Vector3 local) const { return origin + local * scale; }

  // The scene object the container's cards are drawn under; none in a round without views (the
  // view layer makes it when it first draws a card of the container).
  Platform::Handle<Platform::SceneObject> sceneObject;
  // The name of that scene object.
  std::string name = "Cards";

 protected:
  // View hooks.
  virtual void OnCardAttached(BaseCard&) {}
  virtual void OnCardDetached(BaseCard&) {}

 private:
  // Attach for a card in a container already, at an index or with no room left. The handle is
  // taken by value: Attach's caller then never lends out its own handle's address, and a table's
  // build keeps its new card's handle in registers rather than storing it and reading it back
  // in one wider load, which waited for the card's initial stores to be written.
  [[gnu::noinline]] void AttachAnyhow(std::shared_ptr<BaseCard> card, int32_t index);

  std::vector<std::shared_ptr<BaseCard>> children_;
};

// A table's build appends every new card, in no container yet, to a container with room for it:
// that path is inline and kept apart from the rest, which would have it save registers at every
// card.
inline void CardContainer::Attach(const std::shared_ptr<BaseCard>& card, int32_t index) {
  if (!card) return;
  if (index < 0 && card->parent_.expired() && children_.size() < children_.capacity()) {
    // There is room: the push's own growth, which it would check for, cannot happen.
    if (children_.end() == children_.begin() + static_cast<std::ptrdiff_t>(children_.capacity())) __builtin_unreachable();
    children_.push_back(card);
    card->parent_ = weak_from_this();
    OnCardAttached(*card);
    return;
  }
  AttachAnyhow(card, index);
}

// A container of cards with a drawing-order group for their still shadows.
class BaseCardLayer : public CardContainer {
 public:
  BaseCardLayer() {}
  // The drawing order of the group the still shadows of the layer's cards lie in.
  int32_t shadowSortingOrder = 0;
  // The scene object of that group; made by the view layer with the container's object.
  Platform::Handle<Platform::SceneObject> shadowLayer;
  // Destroys every card of the layer and takes it out.
  virtual void Destroy();
};

// One drawing layer of the field.
class CardsLayer : public BaseCardLayer {
 public:
  CardsLayer() {}
  // Stores the record and puts the layer's shadows just below its cards (2 * id - 1).
  void SetModel(std::shared_ptr<CardsLayerModel> model);
  const std::shared_ptr<CardsLayerModel>& model() const { return model_; }

 private:
  std::shared_ptr<CardsLayerModel> model_;
};

}  // namespace Tillbrook::Game

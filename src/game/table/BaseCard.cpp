#include "game/table/BaseCard.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "game/table/CardContainer.h"
#include "game/table/TableCopy.h"

namespace Tillbrook::Game {
namespace {
// A card's lists of covers are a handful of ids long, and every freed card asks two of them at a
// drop: a plain walk, without the library search's set-up for long lists.
bool Contains(const std::vector<int32_t>& list, int32_t v) {
  for (const int32_t id : list)
    if (id == v) return true;
  return false;
}
// A lifted cover's list with no room left: room for every cover at the first one lifted, as
// before; a full list that holds some grows as the library grows it.
[[gnu::noinline]] void RoomForRemovedLocks(CardModel& model) {
  if (model.removedLocks.empty()) model.removedLocks.reserve(model.lockedBy.size());
}
void RemoveFirst(std::vector<int32_t>& list, int32_t v) {
  const auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
}
// A copy asks this of each of the table's dozen containers, whose classes are these few: their
// exact classes answer without a cast's walk of the hierarchy.
template <class Container, class Layer = std::conditional_t<std::is_const_v<Container>, const BaseCardLayer, BaseCardLayer>>
Layer* AsCardLayer(Container& container) {
  const std::type_info& type = typeid(container);
  if (&type == &typeid(CardContainer)) return nullptr;
  if (&type == &typeid(BaseCardLayer) || &type == &typeid(CardsLayer)) return static_cast<Layer*>(&container);
  return dynamic_cast<Layer*>(&container);
}
}  // namespace

void BaseCard::ShowAnimatedShadow() {
  if (!active_) return;
  animatedShadow_ = true;
  shadowsHidden_ = false;
}

void BaseCard::HideAnimatedShadow() {
  if (!active_) return;
  animatedShadow_ = false;
  shadowsHidden_ = false;
}

void BaseCard::SetCardValue(CardValuePtr cardValue) {
  if (model_) model_->cardValue = std::move(cardValue);
  StateChanged();
  UpdateView();
  RefreshFeature();
}

void BaseCard::StateChanged() {
  if (watcher_ && model_) watcher_->OnCardStateChanged(*this);
}

bool BaseCard::LockedByItself() const { return model_ && model_->LockedByItself(); }

void BaseCard::CopyStateFrom(const BaseCard& source, TableCopyMap& map) {
  alive_ = source.alive_;
  isOpen_ = source.isOpen_;
  touchEnabled_ = source.touchEnabled_;
  hasTouchCollider_ = source.hasTouchCollider_;
  active_ = source.active_;
  orderIndex_ = source.orderIndex_;
  localPosition_ = source.localPosition_;
  rotationZ_ = source.rotationZ_;
  rotationX_ = source.rotationX_;
  scale_ = source.scale_;
  flipRotationY_ = source.flipRotationY_;
  animatedShadow_ = source.animatedShadow_;
  shadowsHidden_ = source.shadowsHidden_;
  netShown_ = source.netShown_;
  extraFeature_ = source.extraFeature_;
  // A card of the copy mostly lies in its container's counterpart already (the copy is built as
  // the source was): its handle is kept then, rather than its owner's weak count taken down and
  // up again. The same owner is the same container: containers are made by make_shared, and a
  // card's handle to one is only ever the container's own or one made from it.
  const std::shared_ptr<CardContainer>& parent = map.ContainerOf(source.parent_);
  if (!parent || parent_.owner_before(parent) || parent.owner_before(parent_)) parent_ = parent;
}

void BaseCard::Destroy() {
  Destroyed.Invoke();
  OnTouchEvent.Clear();
  alive_ = false;
  Destroyed.Clear();
  model_.reset();
}

void BaseCard::RemoveLock(int32_t cardID, Mechanics mechanicsType) {
  if (!model_) return;
  // Feature records are always present (a level file's null keeps the default record).
  Features& f = model_->features;
  // Only a card that a mechanic item locks lets go of its mechanic flags; a card merely closed by
  // an item stays closed until that item opens it.
  if (f.LockedByFeature.MechanicsType != Mechanics::NONE) {
    if (mechanicsType == f.LockedByFeature.MechanicsType && f.IsLockedBy(mechanicsType)) f.Unlock(mechanicsType);
    if (mechanicsType == f.ClosedByFeature.MechanicsType) f.closedByFeatureState = false;
  }
  if (cardID >= 0 && Contains(model_->lockedBy, cardID) && !Contains(model_->removedLocks, cardID)) {
    std::vector<int32_t>& removed = model_->removedLocks;
    // Room for every cover at the first one lifted: the list then never grows again. The list
    // mostly has that room already, from the round before: its making is out of line.
    if (removed.size() == removed.capacity()) RoomForRemovedLocks(*model_);
    removed.push_back(cardID);
  }
  StateChanged();
}

void BaseCard::RemoveExtraLock(int32_t cardID) {
  if (!model_ || cardID < 0) return;
  if (Contains(model_->extraLockedBy, cardID) && !Contains(model_->removedExtraLocks, cardID))
    model_->removedExtraLocks.push_back(cardID);
}

void BaseCard::UndoRemoveLock(int32_t cardId) {
  if (!model_) return;
  RemoveFirst(model_->removedLocks, cardId);
  RemoveFirst(model_->removedExtraLocks, cardId);
  StateChanged();
}

void BaseCard::OnTouch() {
  if (!OnTouchEvent.Empty()) OnTouchEvent.Invoke();
}

Platform::Vector3 BaseCard::WorldPosition() const {
  if (auto parent = parent_.lock()) return parent->ToWorld(localPosition_);
  return localPosition_;
}

int32_t BaseCard::GetSiblingIndex() const {
  auto parent = parent_.lock();
  return parent ? parent->IndexOf(*this) : -1;
}

void BaseCard::SetRotationZ(float angle) {
  rotationZ_ = angle;
  OnTransformChanged();
}

void BaseCard::SetRotationX(float angle) {
  rotationX_ = angle;
  OnTransformChanged();
}

void BaseCard::SetScale(float scale) {
  scale_ = scale;
  OnTransformChanged();
}

// ---- Containers -------------------------------------------------------------------------------

void CardContainer::AttachAnyhow(std::shared_ptr<BaseCard> card, int32_t index) {
  if (auto old = card->parent_.lock()) old->Detach(card);
  BaseCard& attached = *card;
  const auto size = static_cast<int32_t>(children_.size());
  // A table's build appends every card: the end needs no shifting of the later children.
  if (index < 0 || index >= size)
    children_.push_back(std::move(card));
  else
    children_.insert(children_.begin() + index, std::move(card));
  attached.parent_ = weak_from_this();
  OnCardAttached(attached);
}

bool CardContainer::Detach(const std::shared_ptr<BaseCard>& card) {
  if (!card) return false;
  // A table's teardown lets go of each container's cards from its top down: the top card is
  // taken without a search.
  if (!children_.empty() && children_.back() == card) {
    auto keep = std::move(children_.back());
    children_.pop_back();
    keep->parent_.reset();
    OnCardDetached(*keep);
    return true;
  }
  // From the top otherwise too. A card is a child at most once, so the search's direction
  // changes nothing else.
  const auto found = std::find(children_.rbegin(), children_.rend(), card);
  if (found == children_.rend()) return false;
  const auto it = std::prev(found.base());
  // The card may be owned only by this container: it is kept alive here until it is told. Moved
  // out rather than shared once more, as every card of a table is detached at its teardown.
  auto keep = std::move(*it);
  children_.erase(it);
  keep->parent_.reset();
  OnCardDetached(*keep);
  return true;
}

int32_t CardContainer::IndexOf(const BaseCard& card) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &card) return static_cast<int32_t>(i);
  return -1;
}

void CardContainer::SetSiblingIndex(const BaseCard& card, int32_t index) {
  const int32_t from = IndexOf(card);
  if (from < 0) return;
  auto keep = children_[static_cast<size_t>(from)];
  children_.erase(children_.begin() + from);
  const auto size = static_cast<int32_t>(children_.size());
  const int32_t to = std::clamp(index, 0, size);
  children_.insert(children_.begin() + to, keep);
}

void CardContainer::DestroyCards() {
  const auto cards = Children();  // a copy: destroying changes the list
  for (const auto& card : cards) {
    if (!card) continue;
    card->Destroy();
    Detach(card);
  }
}

void CardContainer::CopyStateFrom(const CardContainer& source, TableCopyMap& map) {
  map.Cards(source.children_, children_);
  origin = source.origin;
  scale = source.scale;
  name = source.name;
  if (auto* layer = AsCardLayer(*this))
    if (const auto* from = AsCardLayer(source)) layer->shadowSortingOrder = from->shadowSortingOrder;
}

void BaseCardLayer::Destroy() { DestroyCards(); }

void CardsLayer::SetModel(std::shared_ptr<CardsLayerModel> model) {
  model_ = std::move(model);
  if (model_) shadowSortingOrder = model_->StaticShadowSortingOrder();
}

}  // namespace Tillbrook::Game

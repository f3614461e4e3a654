#include "game/table/BaseCard.h"

#include <algorithm>

#include "game/table/CardContainer.h"

namespace Tillbrook::Game {
namespace {
bool Contains(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }
void RemoveFirst(std::vector<int32_t>& list, int32_t v) {
  const auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void BaseCard::SetModel(CardModelPtr model) {
  _model = std::move(model);
  DefineComponents();
  UpdateView();
}

void BaseCard::SetCardValue(CardValuePtr cardValue) {
  if (_model) _model->cardValue = std::move(cardValue);
  UpdateView();
}

bool BaseCard::Unlocked() const { return _model && _model->Unlocked(); }

bool BaseCard::LockedByItself() const { return _model && _model->LockedByItself(); }

void BaseCard::Destroy() {
  Destroyed.Invoke();
  OnTouchEvent.Clear();
  _alive = false;
  Destroyed.Clear();
  _model.reset();
}

void BaseCard::RemoveLock(int32_t cardID, Mechanics mechanicsType) {
  if (!_model) return;
  // Feature records are always present (a level file's null keeps the default record).
  Features& f = _model->features;
  // Only a card that a mechanic item locks lets go of its mechanic flags; a card merely closed by
  // an item stays closed until that item opens it.
  if (f.LockedByFeature.MechanicsType != Mechanics::NONE) {
    if (mechanicsType == f.LockedByFeature.MechanicsType && f.IsLockedBy(mechanicsType)) f.Unlock(mechanicsType);
    if (mechanicsType == f.ClosedByFeature.MechanicsType) f.closedByFeatureState = false;
  }
  if (cardID >= 0 && _model->isLockedBy(cardID) && !Contains(_model->removedLocks, cardID))
    _model->removedLocks.push_back(cardID);
}

void BaseCard::RemoveExtraLock(int32_t cardID) {
  if (!_model || cardID < 0) return;
  if (Contains(_model->extraLockedBy, cardID) && !Contains(_model->removedExtraLocks, cardID))
    _model->removedExtraLocks.push_back(cardID);
}

void BaseCard::UndoRemoveLock(int32_t cardId) {
  if (!_model) return;
  RemoveFirst(_model->removedLocks, cardId);
  RemoveFirst(_model->removedExtraLocks, cardId);
}

void BaseCard::TouchEnable() {
  if (!_hasTouchCollider) return;
  _touchEnabled = true;
  OnTouchChanged();
}

void BaseCard::TouchDisable() {
  if (!_hasTouchCollider) return;
  _touchEnabled = false;
  OnTouchChanged();
}

void BaseCard::OnTouch() {
  if (!OnTouchEvent.Empty()) OnTouchEvent.Invoke();
}

void BaseCard::SetOrderIndex(int32_t orderIndex) {
  _orderIndex = orderIndex;
  OnOrderIndexChanged();
}

void BaseCard::PutInPlace() {
  if (!_model) return;
  _localPosition = Platform::Vector3(_model->x, _model->y, 0);
  SetDefaultRotation();
}

void BaseCard::PutInPlace(Platform::Vector3 position) {
  _localPosition = position;
  SetDefaultRotation();
}

void BaseCard::SetDefaultRotation() {
  _rotationZ = _model ? _model->rotation : 0.0f;
  OnTransformChanged();
}

Platform::Vector3 BaseCard::WorldPosition() const {
  if (auto parent = _parent.lock()) return parent->ToWorld(_localPosition);
  return _localPosition;
}

void BaseCard::Show() {
  _active = true;
  OnActiveChanged();
}

void BaseCard::Hide() {
  _active = false;
  OnActiveChanged();
}

int32_t BaseCard::GetSiblingIndex() const {
  auto parent = _parent.lock();
  return parent ? parent->IndexOf(*this) : -1;
}

void BaseCard::SetFlipRotationY(float angle) {
  _flipRotationY = angle;
  OnTransformChanged();
}

// ---- Containers -------------------------------------------------------------------------------

void CardContainer::Attach(const std::shared_ptr<BaseCard>& card, int32_t index) {
  if (!card) return;
  if (auto old = card->_parent.lock()) old->Detach(card);
  const auto size = static_cast<int32_t>(_children.size());
  const int32_t at = (index < 0 || index > size) ? size : index;
  _children.insert(_children.begin() + at, card);
  card->_parent = weak_from_this();
  OnCardAttached(*card);
}

bool CardContainer::Detach(const std::shared_ptr<BaseCard>& card) {
  if (!card) return false;
  const auto it = std::find(_children.begin(), _children.end(), card);
  if (it == _children.end()) return false;
  auto keep = *it;  // the card may be owned only by this container
  _children.erase(it);
  keep->_parent.reset();
  OnCardDetached(*keep);
  return true;
}

int32_t CardContainer::IndexOf(const BaseCard& card) const {
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == &card) return static_cast<int32_t>(i);
  return -1;
}

void CardContainer::SetSiblingIndex(const BaseCard& card, int32_t index) {
  const int32_t from = IndexOf(card);
  if (from < 0) return;
  auto keep = _children[static_cast<size_t>(from)];
  _children.erase(_children.begin() + from);
  const auto size = static_cast<int32_t>(_children.size());
  const int32_t to = std::clamp(index, 0, size);
  _children.insert(_children.begin() + to, keep);
}

void BaseCardLayer::Destroy() {
  const auto cards = Children();  // a copy: destroying changes the list
  for (const auto& card : cards) {
    card->Destroy();
    Detach(card);
  }
}

void CardsLayer::SetModel(std::shared_ptr<CardsLayerModel> model) {
  _model = std::move(model);
  if (_model) shadowSortingOrder = _model->StaticShadowSortingOrder();
}

}  // namespace Tillbrook::Game

/*
 * Gives cards a scene object each and keeps it in step with the card's state. SceneCardsFactory
 * lets an inner factory make the card and then hands it to CardViewLayer, which builds the object
 * with its collider and sorting group. Sync copies activity, position, rotation, order and touch
 * state from card to object, never back. The layer holds cards weakly, so a view does not keep its
 * card alive.
 */
#include "game/table/round/CardView.h"

#include <algorithm>

#include "platform/render/RenderComponent.h"
#include "platform/ui/BoxCollider2D.h"

namespace Tillbrook::Game {

void CardViewLayer::AddCard(const CardPtr& card) {
  if (!card) return;
  std::string name = "Card";
  if (card->Model()) name += "_" + std::to_string(card->Model()->id);
  auto object = Platform::SceneObject::Create(name, &gameObject());
  object->AddComponent<CardObject>()->SetCard(card);
  View view;
  view.card = card;
  view.object = object->handle();
  view.collider = object->AddComponent<Platform::BoxCollider2D>();
  view.collider->SetSize(Platform::Vector2(kCardWidth, kCardHeight));
  view.group = object->AddComponent<Platform::SortingGroup>();
  _views.push_back(view);
  auto handle = object->handle();
  // The handle is captured instead of a pointer, because the object may be gone before its card;
  // the handle then gives null.
  card->Destroyed.Add([handle] {
    if (auto* o = handle.get()) Platform::SceneObject::Destroy(o);
  });
  Sync();
}

void CardViewLayer::Sync() {
  // Dead entries go first, so the loop below can use the card and the object without null checks.
  _views.erase(std::remove_if(_views.begin(), _views.end(),
                              [](const View& v) { return v.card.expired() || !v.object.get(); }),
               _views.end());
  for (const View& v : _views) {
    auto card = v.card.lock();
    Platform::SceneObject* object = v.object.get();
    // The entry is not erased inside the loop, which would upset the iteration; a later Sync
    // removes it.
    if (!card->IsAlive()) {
      Platform::SceneObject::Destroy(object);
      continue;
    }
    // Written on a difference only, as are order and touch state below.
    if (object->activeSelf() != card->IsActive()) object->SetActive(card->IsActive());
    object->transform().SetPosition(card->WorldPosition());
    object->transform().SetLocalEulerAngles(Platform::Vector3(0, card->FlipRotationY(), card->RotationZ()));
    if (v.group->sortingOrder() != card->GetOrderIndex()) v.group->SetSortingOrder(card->GetOrderIndex());
    if (v.collider->enabled() != card->IsTouchEnabled()) v.collider->SetEnabled(card->IsTouchEnabled());
  }
}

Platform::SceneObject* CardViewLayer::ObjectOf(const BaseCard& card) const {
  for (const View& v : _views)
    if (v.card.lock().get() == &card) return v.object.get();
  return nullptr;
}

// Without an inner factory, the headless one makes the cards.
SceneCardsFactory::SceneCardsFactory(std::shared_ptr<ICardsFactory> inner, Platform::Handle<CardViewLayer> viewLayer)
    : _inner(inner ? std::move(inner) : std::make_shared<HeadlessCardsFactory>()), _viewLayer(std::move(viewLayer)) {}

CardPtr SceneCardsFactory::CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) {
  CardPtr card = _inner->CreateCard(std::move(model), parent);
  // If the layer is gone, the card is still returned and simply has no view.
  if (card)
    if (auto* layer = _viewLayer.get()) layer->AddCard(card);
  return card;
}

std::shared_ptr<CardsLayer> SceneCardsFactory::CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) {
  return _inner->CreateCardsLayer(parent);
}

}  // namespace Tillbrook::Game

#include "game/table/Layers.h"

namespace Tillbrook::Game {

Layers::Layers()
    : field(std::make_shared<CardContainer>()),
      deck(std::make_shared<BaseCardLayer>()),
      openDeck(std::make_shared<BaseCardLayer>()),
      cloud(std::make_shared<BaseCardLayer>()),
      overlay(std::make_shared<CardContainer>()),
      phantomOverlay(std::make_shared<CardContainer>()) {
  field->name = "Field";
  deck->name = "Deck";
  openDeck->name = "OpenDeck";
  cloud->name = "Cloud";
  overlay->name = "Overlay";
  phantomOverlay->name = "PhantomOverlay";
}

void Layers::Init(Platform::Vector3 deckAnchor, Platform::Vector3 openDeckAnchor, float scale) {
  field->origin = Platform::Vector3{0, 0, field->origin.z};
  field->scale = scale;
  for (auto& [id, layer] : cardLayers_) {
    layer->origin = field->origin;
    layer->scale = scale;
  }
  deck->origin = Platform::Vector3{deckAnchor.x, deckAnchor.y, deck->origin.z};
  openDeck->origin = Platform::Vector3{openDeckAnchor.x, openDeckAnchor.y, openDeck->origin.z};
  deck->scale = openDeck->scale = cloud->scale = scale;
}

void Layers::AddCardLayer(int32_t modelId, std::shared_ptr<CardsLayer> cardLayer) {
  if (!cardLayer) return;
  if (cardLayer->model()) cardsLayerModels_.push_back(cardLayer->model());
  cardLayers_[modelId] = std::move(cardLayer);
}

std::shared_ptr<CardsLayer> Layers::GetCardsLayer(int32_t layerID) const {
  const auto it = cardLayers_.find(layerID);
  return it == cardLayers_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CardsLayer>> Layers::GetCardsLayers() const {
  std::vector<std::shared_ptr<CardsLayer>> out;
  out.reserve(cardLayers_.size());
  for (const auto& [id, layer] : cardLayers_) out.push_back(layer);
  return out;
}

void Layers::ResetLayers() {
  for (auto& [id, layer] : cardLayers_) {
    if (!layer) continue;
    layer->Destroy();
    if (auto* object = layer->sceneObject.get()) {
      object->SetParent(nullptr);
      Platform::SceneObject::Destroy(object);
    }
    layer->sceneObject.reset();
    layer->shadowLayer.reset();
  }
  cardLayers_.clear();
  cardsLayerModels_.clear();
}

void Layers::Destroy() {
  ResetLayers();
  if (deck) deck->Destroy();
  if (openDeck) openDeck->Destroy();
  if (cloud) cloud->Destroy();
  for (const auto& flying : {overlay, phantomOverlay}) {
    if (!flying) continue;
    flying->DestroyCards();
    if (auto* object = flying->sceneObject.get()) object->DestroyChildren();
  }
  field->origin = Platform::Vector3{0, 0, field->origin.z};
  if (auto* object = field->sceneObject.get()) object->DestroyChildren();
  if (auto* object = topOverlay.get()) object->DestroyChildren();
}

}  // namespace Tillbrook::Game

/*
 * Builds a round's card containers, places them, and tears their contents down again. The field's
 * layers sit in a list sorted by id, which lookup and insertion both walk with the same helper.
 * Copying a table takes two passes over the same containers: one pairs them with the source's, the
 * next moves the state across using that pairing.
 */
#include "game/table/Layers.h"

#include "game/table/TableCopy.h"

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

// Only card layers already added receive the origin and scale; this has to run again for layers
// added later. The cloud gets the scale but keeps its origin, and neither overlay is changed.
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

namespace {
// The first entry of the sorted list whose id is not below `layerID`. A level has a handful of
// layers: a walk from the front finds it sooner than a halving search.
template <class List>
auto FirstNotBelow(List& layers, int32_t layerID) {
  // With ids 1, 3 and 5, asking for 3 stops at 3, asking for 4 stops at 5, and asking for 6 gives
  // the end.
  auto it = layers.begin();
  while (it != layers.end() && it->first < layerID) ++it;
  return it;
}
}  // namespace

std::vector<std::pair<int32_t, std::shared_ptr<CardsLayer>>>::const_iterator Layers::Find(int32_t layerID) const {
  const auto it = FirstNotBelow(cardLayers_, layerID);
  return it != cardLayers_.end() && it->first == layerID ? it : cardLayers_.end();
}

void Layers::AddCardLayer(int32_t modelId, std::shared_ptr<CardsLayer> cardLayer) {
  if (!cardLayer) return;
  // Done before the pointer is moved away below. Records are in the order of adding, not by id,
  // and one is appended even when the layer replaces another.
  if (cardLayer->model()) cardsLayerModels_.push_back(cardLayer->model());
  const auto it = FirstNotBelow(cardLayers_, modelId);
  // Inserting at the found place keeps the ids ascending and unique, which Find depends on: with 1
  // and 4 stored, 3 goes in before 4.
  if (it != cardLayers_.end() && it->first == modelId)
    it->second = std::move(cardLayer);
  else
    cardLayers_.emplace(it, modelId, std::move(cardLayer));
}

std::shared_ptr<CardsLayer> Layers::GetCardsLayer(int32_t layerID) const {
  const auto it = Find(layerID);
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
    // Others may still hold the layer after the list is cleared, so its scene handles are let go
    // here.
    layer->sceneObject.reset();
    layer->shadowLayer.reset();
  }
  cardLayers_.clear();
  cardsLayerModels_.clear();
}

// The containers themselves stay, so the same object can take a new level's layers afterwards. The
// lock layer and the background are left alone.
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

void Layers::MatchContainers(const Layers& source, TableCopyMap& map) const {
  map.AddContainer(source.field.get(), field);
  map.AddContainer(source.deck.get(), deck);
  map.AddContainer(source.openDeck.get(), openDeck);
  map.AddContainer(source.cloud.get(), cloud);
  map.AddContainer(source.overlay.get(), overlay);
  map.AddContainer(source.phantomOverlay.get(), phantomOverlay);
  // The loop below only notices ids missing here. With layers 1 and 2 in the source and 1, 2 and 3
  // here, each source id is found and only the sizes tell the tables apart.
  if (source.cardLayers_.size() != cardLayers_.size()) map.Refuse("the card layers differ");
  for (const auto& [id, layer] : source.cardLayers_) {
    const auto it = Find(id);
    if (it == cardLayers_.end()) {
      map.Refuse("the card layers differ");
      continue;
    }
    map.AddContainer(layer.get(), it->second);
  }
}

void Layers::CopyStateFrom(const Layers& source, TableCopyMap& map) {
  field->CopyStateFrom(*source.field, map);
  deck->CopyStateFrom(*source.deck, map);
  openDeck->CopyStateFrom(*source.openDeck, map);
  cloud->CopyStateFrom(*source.cloud, map);
  overlay->CopyStateFrom(*source.overlay, map);
  phantomOverlay->CopyStateFrom(*source.phantomOverlay, map);
  for (const auto& [id, layer] : source.cardLayers_) {
    const auto it = Find(id);
    // A layer without a partner is passed over, as MatchContainers has already refused such a pair
    // of tables.
    if (it != cardLayers_.end()) it->second->CopyStateFrom(*layer, map);
  }
}

}  // namespace Tillbrook::Game

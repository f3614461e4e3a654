#pragma once
// The round's table containers: one card layer per level layer (the field), the draw deck, the
// open deck, the cloud of cards out of play, and the overlays for what flies above the cards. The
// game screen holds them; the field fills the card layers and the layers are torn down with the
// round. Which card draws on top follows from the containers: the cards of the field, the decks
// and the cloud draw by their own orders (see CardsOrderInLayerManager); everything in the
// overlay draws above all of them, the phantom overlay above that and the top overlay above all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/table/CardContainer.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class Layers {
 public:
  static constexpr int32_t UNSELECTABLE_LAYER = 31;

  Layers();

  // The drawing orders of the overlays' scene objects: above every card order a round hands out.
  static constexpr int32_t kOverlayOrder = 20000;
  static constexpr int32_t kPhantomOverlayOrder = 25000;
  static constexpr int32_t kTopOverlayOrder = 30000;

  std::shared_ptr<CardContainer> field;
  std::shared_ptr<BaseCardLayer> deck;
  std::shared_ptr<BaseCardLayer> openDeck;
  std::shared_ptr<BaseCardLayer> cloud;
  // Cards that fly across the field (drawn, dropped, thrown, opened rewards); its scene object also
  // holds the flying items. At the world origin, unscaled: a card's local place there is its world place.
  std::shared_ptr<CardContainer> overlay;
  // The tutorial tips' phantom cards, over the cards they point at.
  std::shared_ptr<CardContainer> phantomOverlay;
  // Scene containers without cards, set by the round's screen (none in a round without views):
  // above everything (the bee's flight), the lock and basket views, the background canvas.
  Platform::Handle<Platform::SceneObject> topOverlay;
  Platform::Handle<Platform::SceneObject> lockLayer;
  Platform::Handle<Platform::SceneObject> background;

  // Field at the world origin (z kept); the decks on their anchors' x and y (z kept).
  void Init(Platform::Vector3 deckAnchor, Platform::Vector3 openDeckAnchor, float scale);
  // Stores the layer under the id (replacing one stored there) and appends its record.
  void AddCardLayer(int32_t modelId, std::shared_ptr<CardsLayer> cardLayer);
  // Room for `count` more card layers and their records, for a field about to add a level's layers.
  void ReserveCardLayers(size_t count) {
    cardLayers_.reserve(cardLayers_.size() + count);
    cardsLayerModels_.reserve(cardsLayerModels_.size() + count);
  }
  std::shared_ptr<CardsLayer> GetCardsLayer(int32_t layerID) const;
  std::vector<std::shared_ptr<CardsLayer>> GetCardsLayers() const;
  const std::vector<std::shared_ptr<CardsLayerModel>>& CardsLayerModels() const { return cardsLayerModels_; }
  int32_t CardLayersCount() const { return static_cast<int32_t>(cardLayers_.size()); }
  // Every field layer and its cards go.
  void ResetLayers();
  // ResetLayers; the cards of the deck, open-deck and cloud layers (the layers stay); everything in
  // the overlays and the phantom overlay; the field back at the origin with every scene child gone;
  // everything in the top overlay.
  void Destroy();

  // A copy of a table: first every container is matched with the source's (the layers by id),
  // then, once the cards are matched too, each takes its source's children.
  void MatchContainers(const Layers& source, class TableCopyMap& map) const;
  void CopyStateFrom(const Layers& source, class TableCopyMap& map);

 private:
  // By id, ascending. A level has a handful of layers, which every round adds again: a sorted list
  // takes them without a node each.
  std::vector<std::pair<int32_t, std::shared_ptr<CardsLayer>>> cardLayers_;
  // The id's entry, or the list's end.
  std::vector<std::pair<int32_t, std::shared_ptr<CardsLayer>>>::const_iterator Find(int32_t layerID) const;
  std::vector<std::shared_ptr<CardsLayerModel>> cardsLayerModels_;
};

}  // namespace Tillbrook::Game

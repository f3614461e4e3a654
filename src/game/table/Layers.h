#pragma once
// The round's table containers: one card layer per level layer (the field), the draw deck, the
// open deck and the cloud of cards out of play. The game screen holds them; the field fills the
// card layers and the layers are torn down with the round.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/table/CardContainer.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

class Layers {
 public:
  static constexpr int32_t UNSELECTABLE_LAYER = 31;

  Layers();

  std::shared_ptr<CardContainer> field;
  std::shared_ptr<BaseCardLayer> deck;
  std::shared_ptr<BaseCardLayer> openDeck;
  std::shared_ptr<BaseCardLayer> cloud;

  // Field at the world origin (z kept); the decks on their anchors' x and y (z kept).
  void Init(Platform::Vector3 deckAnchor, Platform::Vector3 openDeckAnchor, float scale);
  // Stores the layer under the id (replacing one stored there) and appends its record.
  void AddCardLayer(int32_t modelId, std::shared_ptr<CardsLayer> cardLayer);
  std::shared_ptr<CardsLayer> GetCardsLayer(int32_t layerID) const;
  std::vector<std::shared_ptr<CardsLayer>> GetCardsLayers() const;
  const std::vector<std::shared_ptr<CardsLayerModel>>& CardsLayerModels() const { return cardsLayerModels_; }
  int32_t CardLayersCount() const { return static_cast<int32_t>(cardLayers_.size()); }
  // Every field layer and its cards go.
  void ResetLayers();
  // ResetLayers, then the cards of the deck, open-deck and cloud layers (the layers stay).
  void Destroy();

 private:
  std::map<int32_t, std::shared_ptr<CardsLayer>> cardLayers_;
  std::vector<std::shared_ptr<CardsLayerModel>> cardsLayerModels_;
};

}  // namespace Tillbrook::Game

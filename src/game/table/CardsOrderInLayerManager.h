#pragma once
// Drawing orders of the cards outside the field layers, and the deck's fan. With N card layers:
// field layer L draws its cards at 2L and its still shadows at 2L - 1; flying bonus and keylock
// cards at N + 1; the k-th deck card from the bottom at N + 4 + k; every card put on the open
// deck at N + 24 + c, c counting the open-deck orders handed out this round.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/engine/Math.h"

namespace Tillbrook::Game {

class CardsOrderInLayerManager {
 public:
  static constexpr int32_t BONUS_CARD_LAYER = 1;
  static constexpr int32_t KEYLOCK_CARD_LAYER = 1;
  static constexpr int32_t DECK_LAYER = 4;

  // The current manager; a new one (counter 0) when there is none.
  static CardsOrderInLayerManager& Instance();
  // Forgets the current manager: the next round starts counting at 0 again.
  static void Destroy();

  int32_t MAX_SIZE_VISIBLE_DECK_FROM_CFG = 20;  // deck cards fanned out, and room for their orders
  int32_t cardLayersAmount = 0;
  int32_t counter = 0;

  void SetCardLayersAmount(int32_t amount) { cardLayersAmount = amount; }
  int32_t GetKeylockCardOrderInLayer() const { return cardLayersAmount + KEYLOCK_CARD_LAYER; }
  int32_t GetBonusCardOrderInLayer() const { return cardLayersAmount + BONUS_CARD_LAYER; }
  // The bottom deck card's order; the k-th card from the bottom draws at this plus k.
  int32_t GetDeckOrderInLayer() const { return cardLayersAmount + DECK_LAYER; }
  // The order of the card `placesBelowTop` places under the top of a deck of `deckSize` cards.
  int32_t GetDeckCardOrderInLayer(int32_t placesBelowTop, int32_t deckSize) const {
    return GetDeckOrderInLayer() + std::max(deckSize - 1 - placesBelowTop, 0);
  }
  int32_t GetNextOrderInOpenDeckLayer() { return cardLayersAmount + MAX_SIZE_VISIBLE_DECK_FROM_CFG + counter++ + DECK_LAYER; }

 private:
  static std::unique_ptr<CardsOrderInLayerManager>& Current();
};

// The deck's fan: the card `placesBelowTop` places under the top lies left of the deck anchor by
// 0.15 * min(20, placesBelowTop) * S * S in the world (the field scale enters twice: once in the
// offset, once in the deck layer's own scale). The top card lies on the anchor.
class DeckFan {
 public:
  static constexpr float kStep = 0.15f;
  // The offset in the deck layer (whose scale is S).
  static float LocalX(int32_t placesBelowTop);
  // The offset in the world.
  static float OffsetX(int32_t placesBelowTop);
  static Platform::Vector3 Position(Platform::Vector3 deckAnchor, int32_t placesBelowTop);
};

}  // namespace Tillbrook::Game

/*
 * Keeps one manager, made on first use and dropped by Destroy(), and places the deck's fanned
 * cards using its limit of visible cards.
 */
#include "game/table/CardsOrderInLayerManager.h"

#include <algorithm>

#include "game/table/FieldScale.h"

namespace Tillbrook::Game {

std::unique_ptr<CardsOrderInLayerManager>& CardsOrderInLayerManager::Current() {
  static std::unique_ptr<CardsOrderInLayerManager> current;
  return current;
}

CardsOrderInLayerManager& CardsOrderInLayerManager::Instance() {
  auto& current = Current();
  if (!current) current = std::make_unique<CardsOrderInLayerManager>();
  return *current;
}

void CardsOrderInLayerManager::Destroy() { Current().reset(); }

float DeckFan::LocalX(int32_t placesBelowTop) {
  const int32_t visible = CardsOrderInLayerManager::Instance().MAX_SIZE_VISIBLE_DECK_FROM_CFG;
  // Cards below the limit share the last step: with 20, places 20 and 35 both give -3.0 before
  // scaling. The inner max keeps a negative limit from putting clamp's upper bound under its lower
  // one, which is undefined.
  const auto steps = static_cast<float>(std::clamp(placesBelowTop, 0, std::max(visible, 0)));
  return -kStep * steps * FieldScale::SCALE_FACTOR;
}

float DeckFan::OffsetX(int32_t placesBelowTop) { return LocalX(placesBelowTop) * FieldScale::SCALE_FACTOR; }

Platform::Vector3 DeckFan::Position(Platform::Vector3 deckAnchor, int32_t placesBelowTop) {
  return Platform::Vector3(deckAnchor.x + OffsetX(placesBelowTop), deckAnchor.y, deckAnchor.z);
}

}  // namespace Tillbrook::Game

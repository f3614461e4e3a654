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

float DeckFan::OffsetX(int32_t placesBelowTop) {
  const float s = FieldScale::SCALE_FACTOR;
  const auto steps = static_cast<float>(std::clamp(placesBelowTop, 0, kVisibleCards));
  return -kStep * steps * s * s;
}

Platform::Vector3 DeckFan::Position(Platform::Vector3 deckAnchor, int32_t placesBelowTop) {
  return Platform::Vector3(deckAnchor.x + OffsetX(placesBelowTop), deckAnchor.y, deckAnchor.z);
}

}  // namespace Tillbrook::Game

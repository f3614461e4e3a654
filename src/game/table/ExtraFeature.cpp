#include "game/table/ExtraFeature.h"

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"

namespace Tillbrook::Game {

void ExtraFeature::Show() {
  if (!HasIcon() || shown_) return;
  shown_ = true;
  ++version_;
}

Platform::Vector3 ExtraFeature::DefaultPosition() const {
  // The card's size in world units; the icon's centre a little inside the corner.
  constexpr float kWidth = 1.6f;
  return {-kWidth * 0.5f + 0.36f, BaseCard::HEIGHT_OF_CARD * 0.5f - 0.36f, 0};
}

}  // namespace Tillbrook::Game

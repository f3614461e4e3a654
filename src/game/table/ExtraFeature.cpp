#include "game/table/ExtraFeature.h"

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"

namespace Tillbrook::Game {

void ExtraFeature::SetCardModel(const CardModel& model) {
  if (model.features.UsedByFeature.MechanicsType == Mechanics::BASKET) {
    Make(FeatureIconKind::Apple);
    return;
  }
  // An event's item is put on the card by the event's in-level part at the level's start.
  if (model.features.tournamentType.has_value() && *model.features.tournamentType != 0) {
    Make(FeatureIconKind::EventItem);
    return;
  }
  if (model.coins < 1) {
    Hide();
    return;
  }
  Make(FeatureIconKind::Coins);
}

void ExtraFeature::Make(FeatureIconKind kind) {
  if (HasIcon()) return;
  icon_ = kind;
  shown_ = true;
  ++version_;
}

void ExtraFeature::Show() {
  if (!HasIcon() || shown_) return;
  shown_ = true;
  ++version_;
}

void ExtraFeature::Hide() {
  if (!HasIcon() || !shown_) return;
  shown_ = false;
  ++version_;
}

Platform::Vector3 ExtraFeature::DefaultPosition() const {
  // The card's size in world units; the icon's centre a little inside the corner.
  constexpr float kWidth = 1.6f;
  return {-kWidth * 0.5f + 0.36f, BaseCard::HEIGHT_OF_CARD * 0.5f - 0.36f, 0};
}

}  // namespace Tillbrook::Game

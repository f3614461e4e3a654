#include "game/table/FieldScale.h"

#include <algorithm>
#include <cmath>

#include "game/mechanics/BaseMechanicsModel.h"
#include "game/table/BaseCard.h"
#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

namespace {
// The card's face as the card view draws it, in layout units.
constexpr float kCardWidth = 1.6f;
// Where a vertical moving pattern's far edge lies until a view sets it (layout units).
constexpr float kVerticalFarEdge = 5.6f;
constexpr float kPi = 3.14159265f;
}  // namespace

float FieldScale::ForScreenRatio(float ratio) {
  constexpr float kWide = 1.7777778f;              // 16:9
  constexpr float kWideMinusSquare = 0.44444442f;  // 16:9 - 4:3
  if (ratio >= kWide) return 1.0f;
  return 1.0f + ((kWide - ratio) / kWideMinusSquare * 100.0f * -0.25f) / 100.0f;
}

FieldScale::Bounds FieldScale::LayoutBounds(const LevelModel& level) {
  bool vertical = false;
  for (const auto& m : level.mechanics)
    if (m && m->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN) vertical = true;
  Bounds b;
  bool any = false;
  for (const auto& card : level.cards) {
    if (!card) continue;
    const float turn = card->rotation * kPi / 180.0f;
    const float c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
    const float halfW = 0.5f * (kCardWidth * c + BaseCard::HEIGHT_OF_CARD * s);
    const float halfH = 0.5f * (kCardWidth * s + BaseCard::HEIGHT_OF_CARD * c);
    const float y = vertical ? std::min(card->y, kVerticalFarEdge) : card->y;
    const Bounds one{card->x - halfW, card->x + halfW, y - halfH, y + halfH};
    if (!any) {
      b = one;
      any = true;
      continue;
    }
    b.left = std::min(b.left, one.left);
    b.right = std::max(b.right, one.right);
    b.bottom = std::min(b.bottom, one.bottom);
    b.top = std::max(b.top, one.top);
  }
  return b;
}

float FieldScale::FitToRoom(float screenScale, const Bounds& layout, const Bounds& room) {
  if (screenScale <= 0 || room.right <= room.left || room.top <= room.bottom) return screenScale;
  float scale = screenScale;
  // Each edge of the layout that reaches past the room's edge on its side (the field stays centred
  // on the origin, so each edge is measured from it).
  auto limit = [&](float layoutEdge, float roomEdge) {
    if (layoutEdge == 0 || roomEdge * layoutEdge <= 0) return;
    scale = std::min(scale, roomEdge / layoutEdge);
  };
  limit(layout.left, room.left);
  limit(layout.right, room.right);
  limit(layout.bottom, room.bottom);
  limit(layout.top, room.top);
  // A layout that fits, to the rounding of its edges, keeps the screen's scale.
  return scale >= screenScale * (1.0f - 1e-5f) ? screenScale : scale;
}

FieldScale::Bounds FieldScale::RoomOnScreen(float halfHeight, float ratio, float deckY, float screenScale) {
  // The HUD's top rows (money, level, the streak's bar) take the upper fifth of the camera's
  // height; the field keeps a small gap above the deck's cards.
  constexpr float kHudRowsShare = 0.2f, kGapAboveDeck = 0.1f;
  const float halfWidth = halfHeight * ratio;
  Bounds room;
  room.left = -halfWidth;
  room.right = halfWidth;
  room.top = halfHeight * (1.0f - 2.0f * kHudRowsShare);
  room.bottom = deckY + BaseCard::HEIGHT_OF_CARD * 0.5f * screenScale + kGapAboveDeck;
  return room;
}

float FieldScale::ForLevel(const LevelModel* level, float halfHeight, float ratio, float deckY) {
  const float screenScale = ForScreenRatio(ratio);
  if (!level || halfHeight <= 0 || ratio <= 0) return screenScale;
  const Bounds layout = LayoutBounds(*level);
  Bounds room = RoomOnScreen(halfHeight, ratio, deckY, screenScale);
  if (FitToRoom(screenScale, layout, room) == screenScale) return screenScale;
  // A layout drawn smaller keeps a little air at the screen's edges rather than touching them.
  constexpr float kEdgeAir = 0.08f;
  room.left += kEdgeAir;
  room.right -= kEdgeAir;
  return FitToRoom(screenScale, layout, room);
}

}  // namespace Tillbrook::Game

#pragma once
// The field's scale: 1 on screens of 16:9 or wider, falling linearly to 0.75 at 4:3 and further
// below it for narrower screens. The game screen sets it while it initialises; layout positions
// (x, y) of field cards are drawn at (x * S, y * S).
//
// On a screen narrower than 16:9 that scale shows the same stretch of layout across the width
// whatever the ratio, and some layouts reach past it: for those the round takes a smaller scale, at
// which every card lies inside the room the table has on the screen. A layout that fits keeps the
// screen's scale.
namespace Tillbrook::Game {

class LevelModel;

class FieldScale {
 public:
  static inline float SCALE_FACTOR = 1.0f;
  // Where the round's draw deck and open deck lie (world y), below the field.
  static constexpr float kDeckRowY = -3.2f;

  // A rectangle of the table: layout units for a layout, world units (the field's origin at the
  // world's origin) for the room on the screen.
  struct Bounds {
    float left = 0, right = 0, bottom = 0, top = 0;
  };

  // The scale for a camera width-to-height ratio.
  static float ForScreenRatio(float ratio);

  // The outer edges of every card the level lays on the table, in layout units: each card's
  // rectangle turned by its rotation, the cards of every pattern. A vertical moving pattern's cards
  // beyond its far edge come in later by slides and count only up to that edge. Empty (all zero)
  // for a level without cards.
  static Bounds LayoutBounds(const LevelModel& level);

  // The largest scale, not above `screenScale`, at which `layout` drawn around the field's origin
  // lies inside `room`. The screen's scale when the layout fits at it, or when the room is empty.
  static float FitToRoom(float screenScale, const Bounds& layout, const Bounds& room);

  // The room the table has on a screen shown by an orthographic camera of `halfHeight` (world
  // units) and `ratio` (width to height): the camera's whole width, and its height between the
  // HUD's top rows and the deck's row (`deckY`, world) with its cards drawn at `screenScale`.
  static Bounds RoomOnScreen(float halfHeight, float ratio, float deckY, float screenScale);

  // The round's field scale for a level on such a screen: the screen ratio's scale, or the smaller
  // one at which every card of the level lies inside the room. The ratio's scale without a level
  // or a camera size.
  static float ForLevel(const LevelModel* level, float halfHeight, float ratio, float deckY);
};

}  // namespace Tillbrook::Game

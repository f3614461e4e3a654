#pragma once
// The field's scale: 1 on screens of 16:9 or wider, falling linearly to 0.75 at 4:3 and further
// below it for narrower screens. The game screen sets it while it initialises; layout positions
// (x, y) of field cards are drawn at (x * S, y * S).
namespace Tillbrook::Game {

class FieldScale {
 public:
  static inline float SCALE_FACTOR = 1.0f;

  // The scale for a camera width-to-height ratio.
  static float ForScreenRatio(float ratio);
};

}  // namespace Tillbrook::Game

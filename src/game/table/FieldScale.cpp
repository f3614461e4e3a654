#include "game/table/FieldScale.h"

namespace Tillbrook::Game {

float FieldScale::ForScreenRatio(float ratio) {
  constexpr float kWide = 1.7777778f;              // 16:9
  constexpr float kWideMinusSquare = 0.44444442f;  // 16:9 - 4:3
  if (ratio >= kWide) return 1.0f;
  return 1.0f + ((kWide - ratio) / kWideMinusSquare * 100.0f * -0.25f) / 100.0f;
}

}  // namespace Tillbrook::Game

#pragma once
// Checked single-precision to int conversion of the plan's lengths.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tillbrook::Game::ChainMath {

// Truncation toward zero; NaN gives 0 and values outside int's range are clamped to it, so a
// broken count can never make the conversion undefined.
inline int32_t ToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace Tillbrook::Game::ChainMath

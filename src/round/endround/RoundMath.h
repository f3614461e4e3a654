#pragma once
// Whole numbers from the round's real-valued rules: halves go to the even neighbour; a value that
// is not a number or does not fit is 0 (logged), never an undefined conversion.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/codec/Rounding.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

inline int32_t RoundToInt(double value) {
  const auto r = Platform::RoundHalfEvenToInt32(value);
  if (!r) {
    Platform::Log::Error("RoundMath:", "cannot round " + std::to_string(value) + ": " + r.error);
    return 0;
  }
  return *r;
}

inline int32_t FloorToInt(double value) { return RoundToInt(std::floor(value)); }
inline int32_t CeilToInt(double value) { return RoundToInt(std::ceil(value)); }

}  // namespace Tillbrook::Game

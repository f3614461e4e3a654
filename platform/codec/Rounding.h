#pragma once
// Rounding to whole numbers with halves to even (banker's rounding: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2),
// independent of the floating-point rounding mode, and checked: NaN, infinities and values outside the
// target type are errors, never an undefined conversion.
#include <cstdint>

#include "platform/codec/Result.h"

namespace Platform {

Result<std::int64_t> RoundHalfEven(double value);
Result<std::int64_t> RoundHalfEven(float value);
Result<std::int32_t> RoundHalfEvenToInt32(double value);

}  // namespace Platform

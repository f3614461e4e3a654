#include "platform/codec/Rounding.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace Platform {
namespace {

// Exact for every finite double: the integral part and the fraction are representable.
double RoundedHalfEven(double value) {
  const double whole = std::trunc(value);
  const double fraction = value - whole;
  if (std::fabs(fraction) != 0.5) return std::round(value);
  return std::fmod(whole, 2.0) == 0.0 ? whole : whole + (value > 0 ? 1.0 : -1.0);
}

std::string Shown(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

template <class Int>
Result<Int> RoundTo(double value) {
  if (std::isfinite(value)) {
    const double r = RoundedHalfEven(value);
    // The upper bound 2^(bits-1) is exact as a double; the type's max is not (for int64).
    constexpr double kLimit = -static_cast<double>(std::numeric_limits<Int>::min());
    if (r >= -kLimit && r < kLimit) return static_cast<Int>(r);
  }
  return Failure{"cannot round " + Shown(value) + " to a " + std::to_string(std::numeric_limits<Int>::digits + 1) +
                 "-bit integer"};
}

}  // namespace

Result<std::int64_t> RoundHalfEven(double value) { return RoundTo<std::int64_t>(value); }
Result<std::int64_t> RoundHalfEven(float value) { return RoundTo<std::int64_t>(static_cast<double>(value)); }
Result<std::int32_t> RoundHalfEvenToInt32(double value) { return RoundTo<std::int32_t>(value); }

}  // namespace Platform

/*
 * Checks the rounding of floating-point values to 64-bit and 32-bit integers, where a tie goes to
 * the even neighbour. Tables cover ties, values next to a tie and the ends of each range. The rest
 * shows that the thread's rounding mode has no influence and that a value which does not fit comes
 * back as an error.
 */
#include "platform/codec/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // Some rows catch the shortcut of adding 0.5 and taking the floor. 0.49999999999999994 is the
  // largest double below 0.5, and its sum with 0.5 rounds up to 1.0. 4503599627370497 is 2^52 + 1,
  // where doubles have no fractions left, and adding 0.5 would land on the next even integer.
  const std::pair<double, std::int64_t> cases[] = {
      {0.0, 0},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.5000001, 3},
      {-2.5000001, -3},
      {0.49999999999999994, 0},
      {7.0, 7},
      {1e15 + 0.5, 1000000000000000},
      {4503599627370497.0, 4503599627370497},
      {9223372036854774784.0, 9223372036854774784LL},  // the largest double below 2^63
      {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& [value, expected] : cases) {
    auto r = RoundHalfEven(value);
    ASSERT_TRUE(r) << value << ": " << r.error;
    EXPECT_EQ(*r, expected) << value;
  }
}

TEST(RoundHalfEven, DoesNotDependOnTheRoundingMode) {
  const int previous = std::fegetround();
  // In this mode std::nearbyint would give 3 for both 2.5 and 2.2, and -3 for -3.5.
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(*RoundHalfEven(2.5), 2);
  EXPECT_EQ(*RoundHalfEven(-3.5), -4);
  EXPECT_EQ(*RoundHalfEven(2.2), 2);
  // The mode belongs to the whole thread, so tests that run later would inherit it if it were not
  // put back.
  std::fesetround(previous);
}

TEST(RoundHalfEven, FloatsRoundFromTheirExactValue) {
  EXPECT_EQ(*RoundHalfEven(2.5f), 2);
  EXPECT_EQ(*RoundHalfEven(0.49999997f), 0);
  EXPECT_EQ(*RoundHalfEven(-1.5f), -2);
  EXPECT_EQ(*RoundHalfEven(16777216.0f), 16777216);
}

TEST(RoundHalfEven, OutOfRangeAndNonFiniteAreErrors) {
  // The first value is 2^63, one more than the largest int64. The second is the next double below
  // -2^63, which itself still fits.
  const double bad[] = {9223372036854775808.0,
                        -9223372036854777856.0,
                        1e300,
                        std::nan(""),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double value : bad) {
    auto r = RoundHalfEven(value);
    ASSERT_FALSE(r) << value;
    EXPECT_NE(r.error.find("64-bit"), std::string::npos) << r.error;
  }
  EXPECT_FALSE(RoundHalfEven(std::numeric_limits<float>::infinity()));
}

TEST(RoundHalfEven, Int32Bounds) {
  // The range applies to the rounded result, not to the input. 2147483647.4 rounds down and fits,
  // while 2147483647.5 is a tie whose even neighbour, 2147483648, is one too many. At the other
  // end the tie -2147483648.5 goes to -2147483648 and fits.
  const std::pair<double, std::optional<std::int32_t>> cases[] = {
      {2147483647.4, 2147483647},   {2147483646.5, 2147483646},    {2147483647.5, std::nullopt},
      {-2147483648.5, -2147483648}, {-2147483648.6, std::nullopt}, {-2147483649.0, std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    auto r = RoundHalfEvenToInt32(value);
    EXPECT_EQ(r.value, expected) << value;
    if (!r) {
      EXPECT_NE(r.error.find("32-bit"), std::string::npos) << r.error;
    }
  }
}

}  // namespace
}  // namespace Platform

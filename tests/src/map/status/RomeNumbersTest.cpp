// The status cards' numbers as Roman numerals, with the subtractive pairs and the ends of the range.
#include <gtest/gtest.h>

#include "map/status/RomeNumbersConverter.h"

namespace {
using Tillbrook::Game::RomeNumbersConverter;

TEST(RomeNumbersConverter, WritesTheNumeralsOfOneTo3999AndNothingOutside) {
  struct Case {
    int number;
    const char* numeral;
  };
  for (const Case c : {Case{0, ""}, Case{1, "I"}, Case{4, "IV"}, Case{9, "IX"}, Case{14, "XIV"}, Case{40, "XL"}, Case{90, "XC"},
                       Case{400, "CD"}, Case{1994, "MCMXCIV"}, Case{3999, "MMMCMXCIX"}, Case{-1, ""}, Case{4000, ""}})
    EXPECT_EQ(RomeNumbersConverter::GetRomeString(c.number), c.numeral) << c.number;
}

}  // namespace

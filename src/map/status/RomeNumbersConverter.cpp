/*
 * Writes a number in Roman numerals by repeatedly taking off the largest table value that still
 * fits.
 */
#include "map/status/RomeNumbersConverter.h"

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

std::string RomeNumbersConverter::GetRomeString(int number) {
  if (number < 0 || number > 3999) {
    Platform::Log::Error("RomeNumbersConverter:", "insert value betwheen 1 and 3999 (got " + std::to_string(number) + ")");
    return {};
  }
  // Must stay in falling order, with the subtractive pairs as entries of their own: 1994 gives M,
  // CM, XC, IV.
  static constexpr struct {
    int value;
    const char* letters;
  } kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string out;
  for (const auto& step : kSteps)
    while (number >= step.value) {
      out += step.letters;
      number -= step.value;
    }
  return out;
}

}  // namespace Tillbrook::Game

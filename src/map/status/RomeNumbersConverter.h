#pragma once
// Roman numerals for the status cards' numbers: 0 is the empty text; numbers outside 0 to 3999 have
// no numeral and give the empty text too (the error is logged), so a bad number never stops a view.
#include <string>

namespace Tillbrook::Game {

class RomeNumbersConverter {
 public:
  static std::string GetRomeString(int number);
};

}  // namespace Tillbrook::Game

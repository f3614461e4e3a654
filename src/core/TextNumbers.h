#pragma once
// Whole numbers typed by a person (the developer panel's fields): the whole text, a sign allowed,
// no spaces, within 32 bits.
#include <charconv>
#include <cstdint>
#include <string>

namespace Tillbrook::Game {

inline bool ParseWholeNumber(const std::string& text, int32_t& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') {  // from_chars takes '-' only
    ++begin;
    if (begin != end && *begin == '-') return false;
  }
  int32_t parsed = 0;
  const auto [p, ec] = std::from_chars(begin, end, parsed);
  if (begin == end || ec != std::errc() || p != end) return false;
  value = parsed;
  return true;
}

}  // namespace Tillbrook::Game

#pragma once
// Whole numbers typed by a person (the developer panel's fields): the whole text, a sign allowed,
// no spaces, within 32 bits.
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"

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

// The same for a field of a developer page: a text that is no whole number is logged as an error
// of `area`, naming the action, and read as nothing.
inline bool ReadWholeNumber(const std::string& text, const char* area, const char* action, int32_t& value) {
  if (ParseWholeNumber(text, value)) return true;
  Platform::Log::Error(area, std::string(action) + ": \"" + text + "\" is no whole number; nothing changed");
  return false;
}

}  // namespace Tillbrook::Game

/*
 * Helpers that turn hex, a repeated byte or text into Bytes for the tests.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform::Testing {

// "0b0c ff" -> {0x0b, 0x0c, 0xff}; spaces are skipped.
inline Bytes FromHex(std::string_view hex) {
  // ASCII digits sort before letters, and | 0x20 lowers a letter's case: 'F' becomes 'f', then 5 +
  // 10 = 15.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  Bytes out;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (hex[i] == ' ') continue;
    out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    ++i;
  }
  return out;
}

inline Bytes Repeat(std::uint8_t byte, std::size_t n) { return Bytes(n, byte); }

inline Bytes BytesOf(std::string_view text) {
  auto span = AsBytes(text);
  return {span.begin(), span.end()};
}

}  // namespace Platform::Testing

/*
 * Checks UTF-8 strictly, and converts between UTF-8 and code points leniently. ValidateUtf8 stops
 * at the first bad sequence and reports it, while DecodeUtf8 never fails and puts U+FFFD where it
 * can't form a sequence. EncodeUtf8 writes that mark as three bytes, so decoding and encoding
 * again need not restore malformed text.
 */
#include "platform/codec/Utf8.h"

#include <cstdint>

namespace Platform {
namespace {

Failure Bad(std::size_t at, const char* what) {
  return Failure{"UTF-8: " + std::string(what) + " at byte " + std::to_string(at)};
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

Status ValidateUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // Each lead byte sets the length, its payload bits and the smallest code point that needs that
    // length. F5 to F7 pass here and are refused by the upper limit below.
    if ((c & 0xE0) == 0xC0) {
      length = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return Bad(i, Continuation(c) ? "continuation byte without a lead byte" : "invalid byte");
    }
    // Written as a subtraction because i < n holds, so nothing can wrap; past it, s[i + k] stays
    // inside the text.
    if (n - i < length) return Bad(i, "truncated sequence");
    for (std::size_t k = 1; k < length; ++k) {
      if (!Continuation(s[i + k])) return Bad(i, "truncated sequence");
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the two-byte minimum 0x80, and is refused here.
    if (cp < min) return Bad(i, "overlong encoding");
    if (cp >= 0xD800 && cp <= 0xDFFF) return Bad(i, "surrogate code point");
    if (cp > 0x10FFFF) return Bad(i, "code point above U+10FFFF");
    i += length;
  }
  return OkStatus();
}

bool IsValidUtf8(std::string_view text) { return ValidateUtf8(text).ok(); }

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    int len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      // The 0x3F mask also drops the sign bits a negative char gains when promoted to int.
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC takes this branch and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace Platform

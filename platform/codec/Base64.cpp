/*
 * Converts bytes to padded Base64 text and back. Decoding is strict: it rejects missing padding,
 * whitespace and stray bits before the padding, so just one text is accepted for given bytes.
 * Errors come back as a Failure, with an offset where one character is to blame.
 */
#include "platform/codec/Base64.h"

#include <array>

namespace Platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// The inverse of kAlphabet, built at compile time: 'A' maps to 0 and '/' to 63. '=' stays invalid,
// which rejects it anywhere but at the end.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

Failure BadChar(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  // Spaces, control and non-ASCII characters appear by number, a space as "byte 32".
  std::string shown = c >= 0x21 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "byte " + std::to_string(c);
  return Failure{"Base64: invalid character '" + shown + "' at offset " + std::to_string(at)};
}

}  // namespace

std::string Base64Encode(ByteSpan data) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need 8 characters, 0 need none.
  out.resize((data.size() + 2) / 3 * 4);
  std::size_t o = 0;
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    // The bytes 4D 61 6E ("Man") become "TWFu".
    const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out[o++] = kAlphabet[(n >> 18) & 63];
    out[o++] = kAlphabet[(n >> 12) & 63];
    out[o++] = kAlphabet[(n >> 6) & 63];
    out[o++] = kAlphabet[n & 63];
  }
  if (const std::size_t rest = data.size() - i; rest > 0) {
    const std::uint32_t n = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
    out[o++] = kAlphabet[(n >> 18) & 63];
    out[o++] = kAlphabet[(n >> 12) & 63];
    out[o++] = rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out[o++] = '=';
  }
  return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return Failure{"Base64: length " + std::to_string(text.size()) + " is not a multiple of 4"};
  std::size_t padding = 0;
  // The length is at least 4 here, so looking two back stays inside the text.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t body = text.size() - padding;

  Bytes out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  for (std::size_t i = 0; i < body; ++i) {
    const std::uint8_t v = kDecode[static_cast<unsigned char>(text[i])];
    if (v == kInvalid) return BadChar(text, i);
    acc = (acc << 6) | v;
    if (i % 4 == 3) {
      out.push_back(static_cast<std::uint8_t>(acc >> 16));
      out.push_back(static_cast<std::uint8_t>(acc >> 8));
      out.push_back(static_cast<std::uint8_t>(acc));
      acc = 0;
    }
  }
  if (padding == 2) {  // two symbols = 12 bits carry one byte; the low 4 bits must be zero
    if (acc & 0x0F) return Failure{"Base64: non-zero bits before the padding at offset " + std::to_string(body - 1)};
    // "TQ==" leaves 0x4D0; dropping four bits gives 0x4D.
    out.push_back(static_cast<std::uint8_t>(acc >> 4));
  } else if (padding == 1) {  // three symbols = 18 bits carry two bytes; the low 2 bits must be zero
    if (acc & 0x03) return Failure{"Base64: non-zero bits before the padding at offset " + std::to_string(body - 1)};
    // "TWE=" leaves 0x13584, giving 0x4D and then 0x61.
    out.push_back(static_cast<std::uint8_t>(acc >> 10));
    out.push_back(static_cast<std::uint8_t>(acc >> 2));
  }
  return out;
}

}  // namespace Platform

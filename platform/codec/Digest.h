#pragma once
// MD5 and HMAC-SHA256 through OpenSSL 3's EVP interfaces, and hex text of digests.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// Hex digits of the bytes, two per byte: "0A1B..." (upper) or "0a1b..." (lower).
std::string ToHex(ByteSpan bytes, bool upperCase = true);

Result<Md5Digest> Md5(ByteSpan data);
// 32 upper-case hex digits of the MD5 of the text's bytes (UTF-8 as given).
Result<std::string> Md5Hex(std::string_view text);

// HMAC (RFC 2104) with SHA-256; any key length, including empty.
Result<Sha256Digest> HmacSha256(ByteSpan key, ByteSpan data);

Result<Sha256Digest> Sha256(ByteSpan data);

}  // namespace Platform

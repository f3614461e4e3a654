#pragma once
// Base64 of RFC 4648 section 4: standard alphabet, '=' padding, one line.
#include <string>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform {

std::string Base64Encode(ByteSpan data);

// Strict: the length is a multiple of 4, only alphabet characters, '=' only as the last one or two
// characters, and the unused bits before the padding are zero (so every text has one decoding and
// re-encodes to itself). Whitespace and line breaks are refused. The error names the offending offset.
Result<Bytes> Base64Decode(std::string_view text);

}  // namespace Platform

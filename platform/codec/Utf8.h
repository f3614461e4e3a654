#pragma once
// UTF-8 validation (RFC 3629): no overlong forms, no surrogates (U+D800..U+DFFF), nothing above
// U+10FFFF, no truncated sequence.
#include <string>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform {

// The error names the byte offset of the first bad sequence and what is wrong with it.
Status ValidateUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

// Code points of the text, one U+FFFD for each byte that starts no sequence or a cut-off one, so
// that text being typed never stops the caret.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::u32string& codePoints);

}  // namespace Platform

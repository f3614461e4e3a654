#pragma once
// JSON helpers over nlohmann::ordered_json (stored records keep their member order). Nothing here
// throws: parse and dump failures come back as Result errors, reads of a member that is missing or of
// another type leave the caller's default in place.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform {

using Json = nlohmann::ordered_json;

// Parses one JSON document (trailing whitespace allowed, nothing else after it). The error names the
// byte offset, line and column: "JSON parse error at byte 12 (line 1, column 13): ...".
Result<Json> ParseJson(std::string_view text);

// Compact text (indent < 0) or indented text. Fails, instead of throwing, when a string in the value
// is not valid UTF-8.
Result<std::string> DumpJson(const Json& value, int indent = -1);

// The double whose shortest text is the shortest text of `value`, so that a float field is written
// as "0.1" and not as "0.10000000149011612". Non-finite floats have no JSON form: they give 0.
double JsonFloat(float value);

// Reads object[key] into `out` when it is present, of a matching type and in range; otherwise leaves
// `out` untouched and returns false. Integers accept only JSON integers (a float member is refused,
// not truncated); floats accept any JSON number; `object` that is not an object gives false.
bool ReadField(const Json& object, std::string_view key, bool& out);
bool ReadField(const Json& object, std::string_view key, std::int32_t& out);
bool ReadField(const Json& object, std::string_view key, std::int64_t& out);
bool ReadField(const Json& object, std::string_view key, std::uint32_t& out);
bool ReadField(const Json& object, std::string_view key, float& out);
bool ReadField(const Json& object, std::string_view key, double& out);
bool ReadField(const Json& object, std::string_view key, std::string& out);

}  // namespace Platform

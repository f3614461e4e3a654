#pragma once
// A quick reader of the JSON documents the game reads most (configurations, templates, texts, stored
// records): one pass over the text straight into the value, without the general parser's per-byte
// bookkeeping for error positions. It takes only what it is sure of and gives the general parser
// (ParseJson) everything else: an error of any kind, a \u escape, a byte order mark, nesting deeper
// than kMaxDepth, an object that names a member twice, a number the general parser would refuse or
// read otherwise. Whatever it takes it reads to exactly the value the general parser makes: the same
// members in the same order, the same strings, the same kind of each number (unsigned, signed,
// floating) and the same number.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace Platform {

using Json = nlohmann::ordered_json;

inline constexpr int kJsonReaderMaxDepth = 200;

// True and `out` set when the reader takes the text; false (and `out` unspecified) otherwise.
bool ReadJsonQuickly(std::string_view text, Json& out);

}  // namespace Platform

/*
 * Parses and writes JSON text, and reads typed members out of parsed objects. Parsing tries the
 * quick reader first and falls back to the library's parser, whose parse errors become Failure
 * texts with the exception id removed and unprintable bytes escaped. The ReadField overloads go
 * through one lookup that yields null for a non-object or a missing key, then test the type before
 * converting, so the caller's variable is written only on success.
 */
#include "platform/codec/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"

namespace Platform {
namespace {

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
std::string_view WithoutExceptionId(std::string_view what) {
  if (!what.empty() && what.front() == '[') {
    if (auto end = what.find("] "); end != std::string_view::npos) return what.substr(end + 2);
  }
  return what;
}

// Parse errors quote the input they stopped at; bytes outside printable ASCII are shown as \xHH so
// that the message is safe to log and to put into JSON.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, because a byte such as 0xC3 would be negative as a signed char and its shift would
  // index before kHex; here it becomes \xC3.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The pointer leads into the object itself, so it holds only until the object is changed or
// destroyed.
const Json* Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

// Any JSON integer that fits in int64.
bool AsInt64(const Json& v, std::int64_t& out) {
  // Tested first because is_number_integer is true for unsigned values too; 9223372036854775808
  // would otherwise wrap to a negative number instead of being refused.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return true;
  }
  return false;
}

template <class Int>
bool ReadInt(const Json& object, std::string_view key, Int& out) {
  const Json* v = Member(object, key);
  std::int64_t n = 0;
  if (!v || !AsInt64(*v, n)) return false;
  // The upper bound is compared unsigned and only for positive n. For uint32, -1 fails the lower
  // bound, 4294967295 passes and 4294967296 is refused.
  if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
      (n > 0 && static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())))
    return false;
  out = static_cast<Int>(n);
  return true;
}

}  // namespace

Result<Json> ParseJson(std::string_view text) {
  // Most documents are plain; the general parser below takes what the quick reader leaves, and
  // words the errors.
  if (Json quick; ReadJsonQuickly(text, quick)) return quick;
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    return Failure{"JSON " + Printable(WithoutExceptionId(e.what())) + " (byte " + std::to_string(e.byte) + ")"};
  } catch (const std::exception& e) {
    return Failure{std::string("JSON parse failed: ") + e.what()};
  }
}

Result<std::string> DumpJson(const Json& value, int indent) {
  try {
    return value.dump(indent, ' ', false, Json::error_handler_t::strict);
  } catch (const std::exception& e) {
    return Failure{"JSON write failed: " + std::string(WithoutExceptionId(e.what()))};
  }
}

double JsonFloat(float value) {
  if (!std::isfinite(value)) return 0.0;
  char buffer[32];
  // The float overload picks the shortest digits that identify the float: 0.3f gives "0.3", which
  // reads back as the double 0.3, while plain widening would give 0.30000001192092896.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return value;
  double result = value;
  std::from_chars(buffer, end, result);
  return result;
}

bool ReadField(const Json& object, std::string_view key, bool& out) {
  const Json* v = Member(object, key);
  if (!v || !v->is_boolean()) return false;
  out = v->get<bool>();
  return true;
}

bool ReadField(const Json& object, std::string_view key, std::int32_t& out) { return ReadInt(object, key, out); }
bool ReadField(const Json& object, std::string_view key, std::int64_t& out) { return ReadInt(object, key, out); }
bool ReadField(const Json& object, std::string_view key, std::uint32_t& out) { return ReadInt(object, key, out); }

bool ReadField(const Json& object, std::string_view key, double& out) {
  const Json* v = Member(object, key);
  if (!v || !v->is_number()) return false;
  // Integers are accepted and rounded if a double can't hold them: 9007199254740993 becomes
  // 9007199254740992.
  out = v->get<double>();
  return true;
}

bool ReadField(const Json& object, std::string_view key, float& out) {
  // Read into a local first, so that a value refused below, such as 1e39, leaves out as it was.
  double d = 0;
  if (!ReadField(object, key, d)) return false;
  // A double beyond the float range has no float value (the conversion would be undefined).
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadField(const Json& object, std::string_view key, std::string& out) {
  const Json* v = Member(object, key);
  if (!v || !v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

}  // namespace Platform

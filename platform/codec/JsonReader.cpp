#include "platform/codec/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes a string takes as they stand: printable ASCII but the quote and the backslash.
constexpr auto kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// One document onto a tape. A container's node is placed before its contents and finished after
// them, with its count and the index past its last value.
class TapeWriter {
 public:
  TapeWriter(std::string_view text, std::vector<JsonTape::Node>& nodes)
      : p_(text.data()), end_(text.data() + text.size()), nodes_(nodes) {}

  bool Document() {
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    // Indented texts: most of the white space is runs of blanks after a line break.
    while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
      ++p_;
  }

  std::uint32_t Place(JsonTape::Kind kind) {
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().kind = kind;
    nodes_.back().end = index + 1;
    return index;
  }

  bool Value(int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': return String();
      case 't':
        if (!Literal("true", 4)) return false;
        nodes_[Place(JsonTape::Kind::Boolean)].truth = true;
        return true;
      case 'f':
        if (!Literal("false", 5)) return false;
        Place(JsonTape::Kind::Boolean);
        return true;
      case 'n':
        if (!Literal("null", 4)) return false;
        Place(JsonTape::Kind::Null);
        return true;
      default: return Number();
    }
  }

  bool Literal(const char* word, std::ptrdiff_t size) {
    if (end_ - p_ < size || std::memcmp(p_, word, static_cast<std::size_t>(size)) != 0) return false;
    p_ += size;
    return true;
  }

  // After a member or an element: true at a comma (stepped over), false at the closing bracket
  // (stepped over too); `bad` set at anything else.
  bool Next(char close, bool& bad) {
    SkipSpace();
    if (p_ != end_ && *p_ == ',') {
      ++p_;
      SkipSpace();
      return true;
    }
    if (p_ != end_ && *p_ == close) {
      ++p_;
      return false;
    }
    bad = true;
    return false;
  }

  void Finish(std::uint32_t index, std::uint32_t count) {
    nodes_[index].size = count;
    nodes_[index].end = static_cast<std::uint32_t>(nodes_.size());
  }

  bool Array(int depth) {
    if (depth > kJsonReaderMaxDepth) return false;
    ++p_;
    SkipSpace();
    const std::uint32_t index = Place(JsonTape::Kind::Array);
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    std::uint32_t count = 0;
    bool bad = false;
    do {
      if (!Value(depth)) return false;
      ++count;
    } while (Next(']', bad));
    if (bad) return false;
    Finish(index, count);
    return true;
  }

  bool Object(int depth) {
    if (depth > kJsonReaderMaxDepth) return false;
    ++p_;
    SkipSpace();
    const std::uint32_t index = Place(JsonTape::Kind::Object);
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::uint32_t count = 0;
    bool bad = false;
    do {
      if (p_ == end_ || *p_ != '"') return false;
      if (!String()) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      if (!Value(depth)) return false;
      ++count;
    } while (Next('}', bad));
    if (bad || RepeatsAName(index)) return false;
    Finish(index, count);
    return true;
  }

  // The general parser keeps the first place and the last value of a repeated name; such texts are
  // left to it.
  bool RepeatsAName(std::uint32_t object) {
    names_.clear();
    unescaped_.clear();
    for (std::uint32_t key = object + 1; key < nodes_.size(); key = nodes_[key + 1].end) {
      const auto& name = nodes_[key];
      if (name.escaped) {
        unescaped_.push_back(JsonTapeValue(nodes_.data(), key).String());
        names_.push_back(unescaped_.back());
      } else {
        names_.emplace_back(name.text, name.size);
      }
    }
    if (names_.size() < 2) return false;
    if (names_.size() <= 8) {
      for (std::size_t i = 0; i < names_.size(); ++i)
        for (std::size_t j = i + 1; j < names_.size(); ++j)
          if (names_[i] == names_[j]) return true;
      return false;
    }
    std::sort(names_.begin(), names_.end());
    return std::adjacent_find(names_.begin(), names_.end()) != names_.end();
  }

  // At the opening quote. Plain bytes are stepped over in runs; UTF-8 is checked as the general
  // parser checks it (no overlong forms, no surrogates, nothing above U+10FFFF).
  bool String() {
    ++p_;
    const char* start = p_;
    bool escaped = false;
    while (p_ != end_) {
      while (p_ != end_ && kPlainByte[static_cast<unsigned char>(*p_)]) ++p_;
      if (p_ == end_) break;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        const std::uint32_t index = Place(JsonTape::Kind::String);
        auto& node = nodes_[index];
        node.text = start;
        node.size = static_cast<std::uint32_t>(p_ - start);
        node.escaped = escaped;
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!Escape()) return false;
        escaped = true;
        continue;
      }
      if (c < 0x20) return false;
      if (c < 0x80) {
        ++p_;
        continue;
      }
      if (!Utf8Sequence()) return false;
    }
    return false;
  }

  bool Escape() {
    if (end_ - p_ < 2) return false;
    switch (p_[1]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't': break;
      default: return false;  // \u (surrogate pairs and their faults) is the general parser's
    }
    p_ += 2;
    return true;
  }

  bool Utf8Sequence() {
    const auto c = static_cast<unsigned char>(*p_);
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the first continuation byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c == 0xE0) {
      more = 2;
      lo = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      more = 2;
    } else if (c == 0xED) {
      more = 2;
      hi = 0x9F;
    } else if (c == 0xF0) {
      more = 3;
      lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      more = 3;
    } else if (c == 0xF4) {
      more = 3;
      hi = 0x8F;
    } else {
      return false;
    }
    if (end_ - p_ < 1 + more) return false;
    const auto* q = reinterpret_cast<const unsigned char*>(p_) + 1;
    if (q[0] < lo || q[0] > hi) return false;
    for (int i = 1; i < more; ++i)
      if (q[i] < 0x80 || q[i] > 0xBF) return false;
    p_ += 1 + more;
    return true;
  }

  // The grammar's number; an integer that fits is kept as one (unsigned without a sign, signed with
  // one), any other number is the nearest double, as the general parser reads them.
  bool Number() {
    const char* start = p_;
    bool integral = true;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    } else {
      return false;
    }
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (integral) {
      if (negative) {
        std::int64_t n = 0;
        const auto r = std::from_chars(start, p_, n);
        if (r.ec == std::errc() && r.ptr == p_) {
          nodes_[Place(JsonTape::Kind::Integer)].number.i = n;
          return true;
        }
      } else {
        std::uint64_t u = 0;
        const auto r = std::from_chars(start, p_, u);
        if (r.ec == std::errc() && r.ptr == p_) {
          nodes_[Place(JsonTape::Kind::Unsigned)].number.u = u;
          return true;
        }
      }
      // Too large for an integer: read as a double below, as the general parser does.
    }
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
    nodes_[Place(JsonTape::Kind::Float)].number.d = d;
    return true;
  }

  const char* p_;
  const char* end_;
  std::vector<JsonTape::Node>& nodes_;
  std::vector<std::string_view> names_;
  std::deque<std::string> unescaped_;  // where the views of unescaped names point: it never moves them
};

}  // namespace

bool JsonTape::Read(std::string_view text) {
  nodes_.clear();
  // Documents run to about one value in every eight bytes.
  nodes_.reserve(text.size() / 8 + 4);
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  TapeWriter writer(text, nodes_);
  return writer.Document();
}

JsonTapeValue JsonTape::Root() const { return {nodes_.data(), 0}; }

const char* JsonTapeValue::type_name() const {
  switch (kind()) {
    case JsonTape::Kind::Null: return "null";
    case JsonTape::Kind::Boolean: return "boolean";
    case JsonTape::Kind::Unsigned:
    case JsonTape::Kind::Integer:
    case JsonTape::Kind::Float: return "number";
    case JsonTape::Kind::String: return "string";
    case JsonTape::Kind::Array: return "array";
    case JsonTape::Kind::Object: return "object";
  }
  return "null";
}

std::size_t JsonTapeValue::size() const {
  if (is_null()) return 0;
  if (is_array() || is_object()) return node().size;
  return 1;
}

double JsonTapeValue::Double() const {
  switch (kind()) {
    case JsonTape::Kind::Unsigned: return static_cast<double>(node().number.u);
    case JsonTape::Kind::Integer: return static_cast<double>(node().number.i);
    case JsonTape::Kind::Float: return node().number.d;
    default: return 0.0;
  }
}

void JsonTapeValue::AssignString(std::string& out) const {
  const auto& n = node();
  if (!n.escaped) {
    out.assign(n.text, n.size);
    return;
  }
  // The tape took only the escapes below, each two bytes.
  out.clear();
  out.reserve(n.size);
  for (const char *p = n.text, *end = n.text + n.size; p != end; ++p) {
    if (*p != '\\') {
      out.push_back(*p);
      continue;
    }
    ++p;
    switch (*p) {
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      default: out.push_back(*p); break;  // the quote, the backslash and the slash stand for themselves
    }
  }
}

std::string JsonTapeValue::String() const {
  std::string out;
  AssignString(out);
  return out;
}

bool JsonTapeValue::StringEquals(std::string_view text) const {
  const auto& n = node();
  if (!n.escaped) return std::string_view(n.text, n.size) == text;
  return String() == text;
}

std::optional<JsonTapeValue> JsonTapeValue::Members::Search(std::uint32_t from, std::uint32_t to, std::string_view name) {
  for (std::uint32_t key = from; key < to; key = nodes_[key + 1].end) {
    if (!JsonTapeValue(nodes_, key).StringEquals(name)) continue;
    next_ = nodes_[key + 1].end;
    return JsonTapeValue(nodes_, key + 1);
  }
  return std::nullopt;
}

std::optional<JsonTapeValue> JsonTapeValue::Members::Find(std::string_view name) {
  const auto& object = nodes_[object_];
  if (object.kind != JsonTape::Kind::Object) return std::nullopt;
  const std::uint32_t first = object_ + 1, stop = object.end;
  if (next_ < stop && JsonTapeValue(nodes_, next_).StringEquals(name)) return Search(next_, stop, name);
  return Search(first, stop, name);
}

Json JsonTapeValue::ToJson() const {
  switch (kind()) {
    case JsonTape::Kind::Null: return nullptr;
    case JsonTape::Kind::Boolean: return node().truth;
    case JsonTape::Kind::Unsigned: return node().number.u;
    case JsonTape::Kind::Integer: return node().number.i;
    case JsonTape::Kind::Float: return node().number.d;
    case JsonTape::Kind::String: return String();
    case JsonTape::Kind::Array: {
      Json out = Json::array();
      auto& array = out.get_ref<Json::array_t&>();
      array.reserve(node().size);
      for (auto element : *this) array.push_back(element.ToJson());
      return out;
    }
    case JsonTape::Kind::Object: {
      Json out = Json::object();
      auto& object = out.get_ref<Json::object_t&>();
      object.reserve(node().size);
      // ordered_map is a vector of pairs: appending keeps the text's order without a key search.
      for (std::uint32_t key = index_ + 1; key < node().end; key = nodes_[key + 1].end)
        object.emplace_back(JsonTapeValue(nodes_, key).String(), JsonTapeValue(nodes_, key + 1).ToJson());
      return out;
    }
  }
  return nullptr;
}

bool ReadJsonQuickly(std::string_view text, Json& out) {
  JsonTape tape;
  if (!tape.Read(text)) return false;
  out = tape.Root().ToJson();
  return true;
}

}  // namespace Platform

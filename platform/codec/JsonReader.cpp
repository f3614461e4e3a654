#include "platform/codec/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// One document. Members and elements wait on two stacks shared by every level, so that an object or
// an array is made at its end with its exact size, without a vector of its own growing meanwhile.
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    // Indented texts: most of the white space is runs of blanks after a line break.
    while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
      ++p_;
  }

  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!Literal("true", 4)) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false", 5)) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null", 4)) return false;
        out = nullptr;
        return true;
      default: return Number(out);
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

  bool Array(Json& out, int depth) {
    if (depth > kJsonReaderMaxDepth) return false;
    ++p_;
    SkipSpace();
    const std::size_t base = values_.size();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      out = Json::array();
      return true;
    }
    bool bad = false;
    do {
      Json element;
      if (!Value(element, depth)) return false;
      values_.push_back(std::move(element));
    } while (Next(']', bad));
    if (bad) return false;
    out = Json::array();
    auto& array = out.get_ref<Json::array_t&>();
    array.reserve(values_.size() - base);
    std::move(values_.begin() + static_cast<std::ptrdiff_t>(base), values_.end(), std::back_inserter(array));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(base), values_.end());
    return true;
  }

  bool Object(Json& out, int depth) {
    if (depth > kJsonReaderMaxDepth) return false;
    ++p_;
    SkipSpace();
    const std::size_t base = members_.size();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      out = Json::object();
      return true;
    }
    bool bad = false;
    do {
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      Json value;
      if (!Value(value, depth)) return false;
      members_.emplace_back(std::move(key), std::move(value));
    } while (Next('}', bad));
    if (bad || RepeatsAName(base)) return false;
    out = Json::object();
    auto& object = out.get_ref<Json::object_t&>();
    object.reserve(members_.size() - base);
    // ordered_map is a vector of pairs: appending keeps the text's order without a key search.
    for (std::size_t i = base; i < members_.size(); ++i)
      object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(base), members_.end());
    return true;
  }

  // The general parser keeps the first place and the last value of a repeated name; such texts are
  // left to it.
  bool RepeatsAName(std::size_t base) {
    const std::size_t count = members_.size() - base;
    if (count < 2) return false;
    if (count <= 8) {
      for (std::size_t i = base; i < members_.size(); ++i)
        for (std::size_t j = i + 1; j < members_.size(); ++j)
          if (members_[i].first == members_[j].first) return true;
      return false;
    }
    names_.clear();
    for (std::size_t i = base; i < members_.size(); ++i) names_.push_back(members_[i].first);
    std::sort(names_.begin(), names_.end());
    return std::adjacent_find(names_.begin(), names_.end()) != names_.end();
  }

  // At the opening quote. Runs of plain bytes are appended whole; UTF-8 is checked as the general
  // parser checks it (no overlong forms, no surrogates, nothing above U+10FFFF).
  bool String(std::string& out) {
    ++p_;
    const char* run = p_;
    while (p_ != end_) {
      while (p_ != end_ && kPlainByte[static_cast<unsigned char>(*p_)]) ++p_;
      if (p_ == end_) break;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        out.append(run, p_);
        if (!Escape(out)) return false;
        run = p_;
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

  bool Escape(std::string& out) {
    if (end_ - p_ < 2) return false;
    char c;
    switch (p_[1]) {
      case '"': c = '"'; break;
      case '\\': c = '\\'; break;
      case '/': c = '/'; break;
      case 'b': c = '\b'; break;
      case 'f': c = '\f'; break;
      case 'n': c = '\n'; break;
      case 'r': c = '\r'; break;
      case 't': c = '\t'; break;
      default: return false;  // \u (surrogate pairs and their faults) is the general parser's
    }
    out.push_back(c);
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
  bool Number(Json& out) {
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
          out = n;
          return true;
        }
      } else {
        std::uint64_t u = 0;
        const auto r = std::from_chars(start, p_, u);
        if (r.ec == std::errc() && r.ptr == p_) {
          out = u;
          return true;
        }
      }
      // Too large for an integer: read as a double below, as the general parser does.
    }
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
  std::vector<Json> values_;
  std::vector<std::pair<std::string, Json>> members_;
  std::vector<std::string_view> names_;
};

}  // namespace

bool ReadJsonQuickly(std::string_view text, Json& out) {
  QuickReader reader(text);
  return reader.Document(out);
}

}  // namespace Platform

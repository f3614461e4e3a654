#pragma once
// Records read from and written to JSON through one field list per record, so that reading and
// writing can never disagree. Internal to the level-file code: include it only in sources.
//
// A record type T opts in by specialising Record<T> with
//   template <class V, class R> static void Visit(V& v, R& r) { v("key", r.field); ... }
// Reading follows the level-file rules: unknown keys are ignored, an absent key keeps the
// constructor's default, a present list or object replaces the default one, enumerations are
// integers, and a value of the wrong type fails with the place where it sits.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Tillbrook::Game::RecordJson {

using OrderedJson = nlohmann::ordered_json;

class Document;

// A read-only value of a Document. The API follows nlohmann's names for the parts used here.
class Value {
 public:
  enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Object, Array };

  Value(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}

  Kind kind() const;
  bool is_null() const { return kind() == Kind::Null; }
  bool is_boolean() const { return kind() == Kind::Boolean; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_object() const { return kind() == Kind::Object; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_number_unsigned() const { return kind() == Kind::Unsigned; }
  bool is_number_integer() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
  bool is_number_float() const { return kind() == Kind::Float; }
  bool is_number() const { return is_number_integer() || is_number_float(); }

  bool as_bool() const;
  int64_t as_int64() const;
  uint64_t as_uint64() const;
  double as_double() const;  // any number
  std::string_view str() const;
  std::string number_text() const;  // the number as text

  // Arrays: elements; objects: members (each with its key).
  size_t size() const;
  Value at(size_t i) const;
  std::string_view key_at(size_t i) const;  // objects only
  // The member of the key, exact match first, then (when asked) ignoring letter case.
  std::optional<Value> find(std::string_view key, bool caseInsensitive) const;

  class Iterator {
   public:
    Iterator(const Value* owner, size_t i) : owner_(owner), i_(i) {}
    Value operator*() const { return owner_->at(i_); }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }

   private:
    const Value* owner_;
    size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  const Document* doc_;
  uint32_t index_;
};

// A JSON text parsed (by nlohmann's event parser) into flat arrays: one allocation pattern for the
// whole text rather than one per value, which keeps level reading fast.
class Document {
 public:
  // False, with the byte offset of the fault, when the text is not JSON.
  bool Parse(std::string_view text, size_t& errorOffset);
  // Any nlohmann value, through its text.
  bool Load(const nlohmann::json& value);
  Value root() const { return Value(this, 0); }

 private:
  friend class Value;
  friend struct DocumentBuilder;
  struct Node {
    Value::Kind kind = Value::Kind::Null;
    bool boolean = false;
    uint32_t keyOffset = 0, keyLength = 0;    // when the node is an object member
    uint32_t textOffset = 0, textLength = 0;  // strings
    uint32_t first = 0, count = 0;            // children, in `children`
    uint64_t keyLengths = 0;                  // objects: bit (length % 64) set for each member key
    union {
      int64_t integer;
      uint64_t unsignedInteger;
      double real;
    };
    Node() : integer(0) {}
  };
  std::vector<Node> nodes_;
  std::vector<uint32_t> children_;
  std::string text_;  // keys and strings
};

inline Value::Kind Value::kind() const { return doc_->nodes_[index_].kind; }
inline bool Value::as_bool() const { return doc_->nodes_[index_].boolean; }
inline size_t Value::size() const {
  const auto& n = doc_->nodes_[index_];
  return (n.kind == Kind::Array || n.kind == Kind::Object) ? n.count : 0;
}
inline Value Value::at(size_t i) const { return Value(doc_, doc_->children_[doc_->nodes_[index_].first + i]); }

using Json = Value;

// Where a value sits in the document; rendered only when an error is reported.
struct Path {
  const Path* parent = nullptr;
  const char* key = nullptr;  // member name; nullptr for an array element
  size_t index = 0;
  std::string Render() const;  // "cards[3].cardValue.suit"
};

class ReadError : public std::runtime_error {
 public:
  ReadError(std::string place, std::string problem);
  const std::string& place() const { return place_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string place_;
  std::string problem_;
};

struct Options {
  bool caseInsensitiveKeys = false;  // exact match first, then a match ignoring letter case
};

std::string Describe(const Json& v);  // "a string", "the number 3.5", ...
[[noreturn]] void Fail(const Path& at, const std::string& problem);
std::optional<Value> FindMember(const Value& object, std::string_view key, const Options& options);
// A float as its shortest decimal text, held in a double so that it prints that way.
double ShortestFloat(float value);
// Removes from `value` (an object) every member equal to the same member of `defaults`. Nested
// records are written compact already, so a nested record holding only defaults compares equal.
void CompactAgainst(OrderedJson& value, const OrderedJson& defaults);

template <class T>
struct Record;  // specialised per record type

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(Record<T>::kIsRecord)>> : std::true_type {};

template <class T>
struct Codec;

class Reader {
 public:
  Reader(const Json& object, const Path& at, const Options& options) : object_(object), at_(at), options_(options) {}

  template <size_t N, class T>
  void operator()(const char (&key)[N], T& field) const {
    if (const auto v = FindMember(object_, std::string_view(key, N - 1), options_)) {
      const Path p{&at_, key, 0};
      Codec<T>::Read(*v, field, p, options_);
    }
  }
  std::optional<Value> Find(std::string_view key) const { return FindMember(object_, key, options_); }
  const Json& object() const { return object_; }
  const Path& at() const { return at_; }
  const Options& options() const { return options_; }

 private:
  Value object_;
  const Path& at_;
  const Options& options_;
};

class Writer {
 public:
  Writer(OrderedJson& out, bool compact) : out_(out), compact_(compact) {}
  template <class T>
  void operator()(const char* key, const T& field) const {
    out_[key] = Codec<T>::Write(field, compact_);
  }
  bool compact() const { return compact_; }

 private:
  OrderedJson& out_;
  bool compact_;
};

// Reads an integer of type I: an integral number within I's range.
template <class I>
void ReadInteger(const Json& v, I& out, const Path& at) {
  if (v.is_number_unsigned()) {
    const auto u = v.as_uint64();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(at, "the number " + v.number_text() + " is out of range");
    out = static_cast<I>(u);
  } else if (v.is_number_integer()) {
    const auto s = v.as_int64();
    if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) || s > static_cast<int64_t>(std::numeric_limits<I>::max()))
      Fail(at, "the number " + v.number_text() + " is out of range");
    out = static_cast<I>(s);
  } else if (v.is_number_float()) {
    // The range is checked before any conversion: converting a double outside the integer's range
    // is undefined. [min, 2^digits) holds exactly the doubles that convert.
    const double d = v.as_double();
    const double below = std::ldexp(1.0, std::numeric_limits<I>::digits);
    if (!(d >= static_cast<double>(std::numeric_limits<I>::min()) && d < below) || d != std::trunc(d))
      Fail(at, "expected an integer, found " + Describe(v));
    out = static_cast<I>(d);
  } else {
    Fail(at, "expected an integer, found " + Describe(v));
  }
}

template <>
struct Codec<bool> {
  static void Read(const Json& v, bool& out, const Path& at, const Options&) {
    if (!v.is_boolean()) Fail(at, "expected true or false, found " + Describe(v));
    out = v.as_bool();
  }
  static OrderedJson Write(bool v, bool) { return v; }
};

template <>
struct Codec<int32_t> {
  static void Read(const Json& v, int32_t& out, const Path& at, const Options&) { ReadInteger(v, out, at); }
  static OrderedJson Write(int32_t v, bool) { return v; }
};

template <>
struct Codec<int64_t> {
  static void Read(const Json& v, int64_t& out, const Path& at, const Options&) { ReadInteger(v, out, at); }
  static OrderedJson Write(int64_t v, bool) { return v; }
};

template <>
struct Codec<float> {
  static void Read(const Json& v, float& out, const Path& at, const Options&) {
    if (!v.is_number()) Fail(at, "expected a number, found " + Describe(v));
    out = static_cast<float>(v.as_double());
  }
  static OrderedJson Write(float v, bool) { return ShortestFloat(v); }
};

template <>
struct Codec<std::string> {
  static void Read(const Json& v, std::string& out, const Path& at, const Options&) {
    if (v.is_null()) return;  // a null text keeps the default
    if (!v.is_string()) Fail(at, "expected a string, found " + Describe(v));
    out = std::string(v.str());
  }
  static OrderedJson Write(const std::string& v, bool) { return v; }
};

template <class T>
struct Codec<std::optional<T>> {
  static void Read(const Json& v, std::optional<T>& out, const Path& at, const Options& o) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    T value{};
    Codec<T>::Read(v, value, at, o);
    out = std::move(value);
  }
  static OrderedJson Write(const std::optional<T>& v, bool compact) {
    return v ? Codec<T>::Write(*v, compact) : OrderedJson(nullptr);
  }
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const Json& v, std::vector<T>& out, const Path& at, const Options& o) {
    if (v.is_null()) return;  // a null list keeps the default
    if (!v.is_array()) Fail(at, "expected a list, found " + Describe(v));
    std::vector<T> fresh;
    fresh.reserve(v.size());
    size_t i = 0;
    for (const Value element : v) {
      const Path p{&at, nullptr, i++};
      // A list of records holds no empty entries.
      if constexpr (IsSharedPtr<T>::value) {
        if (element.is_null()) Fail(p, "expected an object, found null");
      }
      T item{};
      Codec<T>::Read(element, item, p, o);
      fresh.push_back(std::move(item));
    }
    out = std::move(fresh);
  }
  static OrderedJson Write(const std::vector<T>& v, bool compact) {
    OrderedJson a = OrderedJson::array();
    for (const auto& item : v) a.push_back(Codec<T>::Write(item, compact));
    return a;
  }
};

// Shared records: a present object replaces the held one by a new record.
template <class T>
struct Codec<std::shared_ptr<T>> {
  static void Read(const Json& v, std::shared_ptr<T>& out, const Path& at, const Options& o) {
    if (v.is_null()) return;
    auto fresh = std::make_shared<T>();
    Codec<T>::ReadInto(v, *fresh, at, o);
    out = std::move(fresh);
  }
  static OrderedJson Write(const std::shared_ptr<T>& v, bool compact) {
    return v ? Codec<T>::Write(*v, compact) : OrderedJson(nullptr);
  }
};

// Enumerations and records.
template <class T>
struct Codec {
  static void Read(const Json& v, T& out, const Path& at, const Options& o) {
    if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      ReadInteger(v, raw, at);
      out = static_cast<T>(raw);
    } else {
      static_assert(IsRecord<T>::value, "no field list for this type");
      if (v.is_null()) return;  // a null record keeps the default
      T fresh{};
      ReadInto(v, fresh, at, o);
      out = std::move(fresh);
    }
  }
  // Applies the members of `v` to a record holding its defaults.
  static void ReadInto(const Json& v, T& record, const Path& at, const Options& o) {
    if (!v.is_object()) Fail(at, "expected an object, found " + Describe(v));
    Reader r(v, at, o);
    Record<T>::Visit(r, record);
  }
  static OrderedJson Write(const T& v, bool compact) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(v);
    } else {
      OrderedJson o = OrderedJson::object();
      Writer w(o, compact);
      Record<T>::Visit(w, v);
      if (compact) {
        static const OrderedJson defaults = [] {
          OrderedJson d = OrderedJson::object();
          Writer dw(d, true);
          const T def{};
          Record<T>::Visit(dw, def);
          return d;
        }();
        CompactAgainst(o, defaults);
      }
      return o;
    }
  }
};

}  // namespace Tillbrook::Game::RecordJson

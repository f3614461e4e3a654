#pragma once
// A quick reader of the JSON documents the game reads most (configurations, templates, texts, stored
// records): one pass over the text, without the general parser's per-byte bookkeeping for error
// positions. It takes only what it is sure of and gives the general parser (ParseJson) everything
// else: an error of any kind, a \u escape, a byte order mark, nesting deeper than kMaxDepth, an
// object that names a member twice, a number the general parser would refuse or read otherwise.
// Whatever it takes it reads to exactly the value the general parser makes: the same members in the
// same order, the same strings, the same kind of each number (unsigned, signed, floating) and the
// same number.
//
// The pass lays the document out as a JsonTape: a flat list of its values, each string left in the
// text where it stands. A reader that only wants some members of a document into its own structures
// (a configuration, a stored record) walks the tape and builds no tree of the rest:
//
//   JsonTape tape;
//   if (tape.Read(text) && tape.Root().is_object())
//     if (auto type = tape.Root().Find("$type"); type && type->is_string()) name = type->String();
//
// The tape points into the text: the text must outlive it and stay where it is.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

using Json = nlohmann::ordered_json;

inline constexpr int kJsonReaderMaxDepth = 200;

class JsonTapeValue;

class JsonTape {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    bool escaped = false;        // a string with backslash escapes, unescaped when read
    bool truth = false;          // a boolean's value
    std::uint32_t size = 0;      // a string's bytes between its quotes; an array's elements, an object's members
    std::uint32_t end = 0;       // the index past this value and everything inside it
    const char* text = nullptr;  // a string's first byte after its opening quote
    union {
      std::uint64_t u;
      std::int64_t i;
      double d;
    } number{0};
  };

  // True when the quick reader takes the whole text; the tape is then the document (an object's
  // members are each its name, a string, and then its value). False leaves the tape unspecified.
  bool Read(std::string_view text);
  JsonTapeValue Root() const;

 private:
  friend class JsonTapeValue;
  std::vector<Node> nodes_;
};

// One value of a tape, read as the library's values are read (the names are the library's, so that
// code reading either is written once).
class JsonTapeValue {
 public:
  JsonTapeValue(const JsonTape::Node* nodes, std::uint32_t index) : nodes_(nodes), index_(index) {}

  bool is_null() const { return kind() == JsonTape::Kind::Null; }
  bool is_boolean() const { return kind() == JsonTape::Kind::Boolean; }
  bool is_number() const { return is_number_integer() || is_number_float(); }
  bool is_number_integer() const { return kind() == JsonTape::Kind::Unsigned || kind() == JsonTape::Kind::Integer; }
  bool is_number_unsigned() const { return kind() == JsonTape::Kind::Unsigned; }
  bool is_number_float() const { return kind() == JsonTape::Kind::Float; }
  bool is_string() const { return kind() == JsonTape::Kind::String; }
  bool is_array() const { return kind() == JsonTape::Kind::Array; }
  bool is_object() const { return kind() == JsonTape::Kind::Object; }
  // The library's names of the kinds: "null", "boolean", "number", "string", "array", "object".
  const char* type_name() const;
  // An array's elements, an object's members; 0 for null and 1 for any other value, as the library counts.
  std::size_t size() const;

  bool Bool() const { return node().truth; }
  std::uint64_t Unsigned() const { return node().number.u; }
  std::int64_t Integer() const { return node().number.i; }
  // Any number as a double, as the library converts it.
  double Double() const;
  // A string's text, unescaped.
  std::string String() const;
  void AssignString(std::string& out) const;
  // Whether a string is exactly `text`.
  bool StringEquals(std::string_view text) const;

  // An array's elements in order.
  class Iterator {
   public:
    Iterator(const JsonTape::Node* nodes, std::uint32_t index) : nodes_(nodes), index_(index) {}
    JsonTapeValue operator*() const { return {nodes_, index_}; }
    Iterator& operator++() {
      index_ = nodes_[index_].end;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const JsonTape::Node* nodes_;
    std::uint32_t index_;
  };
  Iterator begin() const { return {nodes_, index_ + 1}; }
  Iterator end() const { return {nodes_, node().end}; }

  // An object's members in order, each its name (a string) and its value.
  struct Member;
  class MemberIterator;
  struct MemberRange;
  // An object's members (none for any other value).
  MemberRange items() const;

  // A search of an object's members by name.
  class Members {
   public:
    explicit Members(const JsonTapeValue& object) : nodes_(object.nodes_), object_(object.index_), next_(object.index_ + 1) {}
    // The member with that name from where the last search stopped, then from the first member: a
    // reader taking members in the order they were written finds each at once.
    std::optional<JsonTapeValue> Find(std::string_view name);

   private:
    std::optional<JsonTapeValue> Search(std::uint32_t from, std::uint32_t to, std::string_view name);
    const JsonTape::Node* nodes_;
    std::uint32_t object_;
    std::uint32_t next_;
  };
  // The member of an object with that name.
  std::optional<JsonTapeValue> Find(std::string_view name) const { return Members(*this).Find(name); }

  // The value as the library's tree (for a member kept as JSON).
  Json ToJson() const;

 private:
  const JsonTape::Node& node() const { return nodes_[index_]; }
  JsonTape::Kind kind() const { return node().kind; }
  const JsonTape::Node* nodes_;
  std::uint32_t index_;
};

struct JsonTapeValue::Member {
  JsonTapeValue key;
  JsonTapeValue value;
};

class JsonTapeValue::MemberIterator {
 public:
  MemberIterator(const JsonTape::Node* nodes, std::uint32_t key) : nodes_(nodes), key_(key) {}
  Member operator*() const { return {{nodes_, key_}, {nodes_, key_ + 1}}; }
  MemberIterator& operator++() {
    key_ = nodes_[key_ + 1].end;
    return *this;
  }
  bool operator!=(const MemberIterator& other) const { return key_ != other.key_; }

 private:
  const JsonTape::Node* nodes_;
  std::uint32_t key_;
};

struct JsonTapeValue::MemberRange {
  MemberIterator first, last;
  MemberIterator begin() const { return first; }
  MemberIterator end() const { return last; }
};

inline JsonTapeValue::MemberRange JsonTapeValue::items() const {
  const std::uint32_t stop = is_object() ? node().end : index_ + 1;
  return {{nodes_, index_ + 1}, {nodes_, stop}};
}

// True and `out` set when the reader takes the text; false (and `out` unspecified) otherwise.
bool ReadJsonQuickly(std::string_view text, Json& out);

}  // namespace Platform

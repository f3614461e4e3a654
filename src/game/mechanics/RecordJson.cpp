/*
 * Parses JSON text into a compact read-only document and supplies the helpers for reading records
 * from it and reporting errors. Parse feeds nlohmann's SAX events to DocumentBuilder, which fills
 * three arrays: nodes, child indexes and one text buffer for keys and strings. A Value is a
 * document pointer plus a node index, so it and the views it returns depend on the document
 * staying alive and not being parsed again. Failures while reading records carry a Path that is
 * rendered into the message.
 */
#include "game/mechanics/RecordJson.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace Tillbrook::Game::RecordJson {

// Follows the parent links from the leaf up, then writes them root first, giving text such as
// "areas[2].locks[0].x". The parents are borrowed pointers and must still be alive. The root alone
// renders as an empty string, for which ReadError leaves out the "place: " prefix.
std::string Path::Render() const {
  std::vector<const Path*> chain;
  for (const Path* p = this; p; p = p->parent) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Path* p = *it;
    if (!p->parent) continue;  // the root names the document itself
    if (p->key) {
      if (!out.empty()) out += '.';
      out += p->key;
    } else {
      out += '[';
      out += std::to_string(p->index);
      out += ']';
    }
  }
  return out;
}

// The base class is initialized before the members, so the message is composed before place and
// problem are moved away.
ReadError::ReadError(std::string place, std::string problem)
    : std::runtime_error(place.empty() ? problem : place + ": " + problem),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

std::string Describe(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Object: return "an object";
    case Value::Kind::Array: return "a list";
    case Value::Kind::String: return "a string";
    case Value::Kind::Boolean: return v.as_bool() ? "true" : "false";
    default: return "the number " + v.number_text();
  }
}

void Fail(const Path& at, const std::string& problem) { throw ReadError(at.Render(), problem); }

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

std::optional<Value> FindMember(const Value& object, std::string_view key, const Options& options) {
  return object.find(key, options.caseInsensitiveKeys);
}

// Gives the double whose decimal form is as short as the float's. Casting 0.1f directly would give
// 0.10000000149011612; going through the text "0.1" gives 0.1. If either conversion fails, the
// plain cast is used.
double ShortestFloat(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return static_cast<double>(value);
  double shortest = 0;
  const auto parsed = std::from_chars(buffer, end, shortest);
  return parsed.ec == std::errc() ? shortest : static_cast<double>(value);
}

// Removes the members that equal their default: {"x":0,"y":5} against {"x":0,"y":0} leaves
// {"y":5}. It works on one level, so a nested object is dropped whole or kept whole, and keys
// unknown to the defaults stay.
void CompactAgainst(OrderedJson& value, const OrderedJson& defaults) {
  if (!value.is_object() || !defaults.is_object()) return;
  for (auto it = value.begin(); it != value.end();) {
    const auto d = defaults.find(it.key());
    if (d != defaults.end() && *it == *d) {
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = value.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Document ----------------------------------------------------------------------------------

int64_t Value::as_int64() const {
  const auto& n = doc_->nodes_[index_];
  // A common case: the parser reports non-negative integers as unsigned, so a plain 5 arrives here
  // as Unsigned. Floats lose their fraction, so 2.9 gives 2.
  if (n.kind == Kind::Unsigned) return static_cast<int64_t>(n.unsignedInteger);
  if (n.kind == Kind::Float) return static_cast<int64_t>(n.real);
  return n.integer;
}

uint64_t Value::as_uint64() const {
  const auto& n = doc_->nodes_[index_];
  if (n.kind == Kind::Integer) return static_cast<uint64_t>(n.integer);
  if (n.kind == Kind::Float) return static_cast<uint64_t>(n.real);
  return n.unsignedInteger;
}

double Value::as_double() const {
  const auto& n = doc_->nodes_[index_];
  switch (n.kind) {
    case Kind::Integer: return static_cast<double>(n.integer);
    case Kind::Unsigned: return static_cast<double>(n.unsignedInteger);
    case Kind::Float: return n.real;
    default: return 0;
  }
}

// The view points into the document's text buffer, where escapes are already decoded. It is not
// null-terminated.
std::string_view Value::str() const {
  const auto& n = doc_->nodes_[index_];
  return std::string_view(doc_->text_).substr(n.textOffset, n.textLength);
}

std::string Value::number_text() const {
  const auto& n = doc_->nodes_[index_];
  switch (n.kind) {
    case Kind::Integer: return std::to_string(n.integer);
    case Kind::Unsigned: return std::to_string(n.unsignedInteger);
    case Kind::Float: return OrderedJson(n.real).dump();
    default: return std::string();
  }
}

// Goes from this node to its child range, then to the child, which stores its own key. There is no
// bounds check: i must be below count.
std::string_view Value::key_at(size_t i) const {
  const auto& child = doc_->nodes_[doc_->children_[doc_->nodes_[index_].first + i]];
  return std::string_view(doc_->text_).substr(child.keyOffset, child.keyLength);
}

std::optional<Value> Value::find(std::string_view key, bool caseInsensitive) const {
  // keyLengths has bit (length % 64) set for each member key. Keys "x" and "Id" set bits 1 and 2,
  // so a search for "size" tests bit 4 and ends without comparing text. Lengths 6 and 70 share a
  // bit, which costs a scan but no wrong answer.
  const auto& self = doc_->nodes_[index_];
  if (self.kind != Kind::Object) return std::nullopt;
  const uint32_t* children = doc_->children_.data() + self.first;
  const char* text = doc_->text_.data();
  // No member key has this length (letter case does not change lengths): absent.
  if (((self.keyLengths >> (key.size() % 64)) & 1u) == 0) return std::nullopt;
  // The last of equal keys wins, as in nlohmann's reading.
  for (uint32_t i = self.count; i-- > 0;) {
    const auto& member = doc_->nodes_[children[i]];
    if (member.keyLength == key.size() && std::memcmp(text + member.keyOffset, key.data(), key.size()) == 0)
      return Value(doc_, children[i]);
  }
  // Runs after the exact pass has failed, so an exact match wins even over a later key that
  // differs in case.
  if (caseInsensitive)
    for (uint32_t i = self.count; i-- > 0;)
      if (EqualsIgnoringCase(key_at(i), key)) return at(i);
  return std::nullopt;
}

// Receives the parse events in document order; returning false stops the parser. Nodes are
// appended as they start, while a container's child list is written when it ends.
struct DocumentBuilder : nlohmann::json_sax<nlohmann::json> {
  using Node = Document::Node;
  using Kind = Value::Kind;

  explicit DocumentBuilder(Document& d) : doc(d) {}

  Document& doc;
  std::vector<uint32_t> open;     // containers being filled
  // One stack shared by all open containers; pendingStart marks where each one's children begin.
  std::vector<uint32_t> pending;  // children of the open containers, in order
  std::vector<size_t> pendingStart;
  uint32_t keyOffset = 0, keyLength = 0;
  bool hasKey = false;
  size_t errorOffset = 0;

  uint32_t Store(std::string_view s) {
    const auto offset = static_cast<uint32_t>(doc.text_.size());
    doc.text_.append(s);
    return offset;
  }

  // Appends a node, gives it the key read just before, and lists it under the innermost open
  // container. The reference lasts until the next Add, which may move the array.
  Node& Add(Kind kind) {
    const auto index = static_cast<uint32_t>(doc.nodes_.size());
    doc.nodes_.emplace_back();
    Node& n = doc.nodes_.back();
    n.kind = kind;
    if (hasKey) {
      n.keyOffset = keyOffset;
      n.keyLength = keyLength;
      // Cleared at once, so the elements of an array do not inherit the array's key.
      hasKey = false;
    }
    if (!open.empty()) pending.push_back(index);
    return n;
  }

  bool StartContainer(Kind kind) {
    const auto index = static_cast<uint32_t>(doc.nodes_.size());
    // Add has to come before the two pushes, otherwise the container would be listed as its own
    // child.
    Add(kind);
    open.push_back(index);
    pendingStart.push_back(pending.size());
    return true;
  }

  // Moves the finished children into one contiguous run. For {"a":[1,2],"b":3} the nodes are
  // object 0, array 1, numbers 2, 3 and 4. The array ends first and writes 2, 3 (first 0, count
  // 2); the object then writes 1, 4 (first 2, count 2).
  bool EndContainer() {
    const uint32_t index = open.back();
    const size_t start = pendingStart.back();
    Node& n = doc.nodes_[index];
    n.first = static_cast<uint32_t>(doc.children_.size());
    n.count = static_cast<uint32_t>(pending.size() - start);
    if (n.kind == Kind::Object)
      for (size_t i = start; i < pending.size(); ++i) n.keyLengths |= uint64_t{1} << (doc.nodes_[pending[i]].keyLength % 64);
    doc.children_.insert(doc.children_.end(), pending.begin() + static_cast<std::ptrdiff_t>(start), pending.end());
    pending.resize(start);
    open.pop_back();
    pendingStart.pop_back();
    return true;
  }

  bool null() override {
    Add(Kind::Null);
    return true;
  }
  bool boolean(bool v) override {
    Add(Kind::Boolean).boolean = v;
    return true;
  }
  bool number_integer(number_integer_t v) override {
    Add(Kind::Integer).integer = v;
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    Add(Kind::Unsigned).unsignedInteger = v;
    return true;
  }
  bool number_float(number_float_t v, const string_t&) override {
    Add(Kind::Float).real = v;
    return true;
  }
  bool string(string_t& v) override {
    const uint32_t offset = Store(v);
    Node& n = Add(Kind::String);
    n.textOffset = offset;
    n.textLength = static_cast<uint32_t>(v.size());
    return true;
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return StartContainer(Kind::Object); }
  bool key(string_t& k) override {
    keyOffset = Store(k);
    keyLength = static_cast<uint32_t>(k.size());
    hasKey = true;
    return true;
  }
  bool end_object() override { return EndContainer(); }
  bool start_array(std::size_t) override { return StartContainer(Kind::Array); }
  bool end_array() override { return EndContainer(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    // The parser's position counts the characters read, so one less is the zero-based offset of
    // the last one.
    errorOffset = position > 0 ? position - 1 : 0;
    return false;
  }
};

bool Document::Parse(std::string_view text, size_t& errorOffset) {
  // Decoded text is never longer than its source, so this one check also keeps the text offsets
  // within 32 bits.
  if (text.size() >= UINT32_MAX) {  // offsets are 32-bit
    errorOffset = 0;
    return false;
  }
  nodes_.clear();
  children_.clear();
  text_.clear();
  // Size guesses to limit regrowth, not limits: 6000 characters reserve 1008 nodes.
  nodes_.reserve(text.size() / 6 + 8);
  children_.reserve(text.size() / 6 + 8);
  text_.reserve(text.size() / 2 + 16);
  DocumentBuilder builder(*this);
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok || nodes_.empty()) {
    errorOffset = builder.errorOffset;
    nodes_.clear();
    return false;
  }
  return true;
}

// Goes through text, so the result has the same layout as a parsed file. The error offset would
// refer to that temporary text and is dropped.
bool Document::Load(const nlohmann::json& value) {
  size_t unused = 0;
  return Parse(value.dump(), unused);
}

}  // namespace Tillbrook::Game::RecordJson

#include "data/RecordText.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/codec/Json.h"
#include "platform/codec/JsonReader.h"

namespace Tillbrook::Game {
namespace {

// Builds the object of a record text. The library's own builder looks every member up before
// adding it (its ordered objects are vectors), which makes reading a large record quadratic; stored
// texts are written by our writer, so members are appended as they come (a duplicated member then
// appears twice and the reader takes the first).
struct AppendingBuilder : nlohmann::json_sax<Json> {
  explicit AppendingBuilder(Json& r) : root(r) {}
  Json& root;
  std::vector<Json*> stack;
  std::string pendingKey;
  std::string error;

  Json* Add(Json&& value) {
    if (stack.empty()) {
      root = std::move(value);
      return &root;
    }
    Json* top = stack.back();
    if (top->is_object()) {
      auto& members = top->get_ref<Json::object_t&>();
      members.emplace_back(std::move(pendingKey), std::move(value));
      return &members.back().second;
    }
    auto& elements = top->get_ref<Json::array_t&>();
    elements.push_back(std::move(value));
    return &elements.back();
  }
  bool null() override { return Add(Json()), true; }
  bool boolean(bool v) override { return Add(Json(v)), true; }
  bool number_integer(number_integer_t v) override { return Add(Json(v)), true; }
  bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)), true; }
  bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)), true; }
  bool string(string_t& v) override { return Add(Json(std::move(v))), true; }
  bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))), true; }
  bool start_object(std::size_t) override { return stack.push_back(Add(Json::object())), true; }
  bool key(string_t& k) override { return pendingKey = std::move(k), true; }
  bool end_object() override { return stack.pop_back(), true; }
  bool start_array(std::size_t) override { return stack.push_back(Add(Json::array())), true; }
  bool end_array() override { return stack.pop_back(), true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    return false;
  }
};

}  // namespace

std::string ToRecordText(const DataItem& item) {
  std::string out;
  out.reserve(256);
  item.WriteText(out);
  return out;
}

namespace {

// Reads the fields of a record from the object of its text, either form: reading never throws by
// design, and a library error still must not end a load.
template <class J>
RecordReadOutcome ReadObject(const J& object, DataItem& item) {
  RecordReadOutcome outcome;
  if (!object.is_object()) {
    outcome.kind = RecordReadOutcome::Kind::Invalid;
    outcome.problem = std::string("the text is a JSON ") + object.type_name() + ", not an object";
    return outcome;
  }
  JsonReadReport report;
  try {
    if constexpr (std::is_same_v<J, Json>)
      item.ReadJson(object, report);
    else
      item.ReadTape(object, report);
  } catch (const std::exception& e) {
    report.Note("(record)", e.what());
  }
  if (!report.Clean()) {
    outcome.kind = RecordReadOutcome::Kind::Partial;
    outcome.problem = std::to_string(report.mismatches) + " member(s) of the wrong kind or out of range: " + report.problems;
  }
  return outcome;
}

}  // namespace

RecordReadOutcome ReadRecordText(std::string_view text, DataItem& item) {
  // Texts our writer wrote are read from their tape, without building their object; the rest (and
  // every text with an error, which the general parser words) take the general parser.
  if (Platform::JsonTape tape; tape.Read(text)) return ReadObject(tape.Root(), item);
  RecordReadOutcome outcome;
  std::optional<Json> parsed;
  {
    Json root;
    AppendingBuilder builder(root);
    bool ok = false;
    try {
      ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
      builder.error = e.what();
    }
    if (!ok) {
      outcome.kind = RecordReadOutcome::Kind::Invalid;
      outcome.problem = DescribeParseError(builder.error.empty() ? "JSON parse failed" : builder.error);
      return outcome;
    }
    parsed = std::move(root);
  }
  return ReadObject(*parsed, item);
}

std::string DescribeParseError(const std::string& error) {
  std::string safe = error;
  if (auto quoted = safe.find("; last read:"); quoted != std::string::npos) {
    // Keep the parser's position ("(byte N)" at the end) but drop what it quotes.
    auto byte = safe.rfind(" (byte ");
    safe = safe.substr(0, quoted) + (byte != std::string::npos && byte > quoted ? safe.substr(byte) : std::string());
  }
  // Shorten any other quoted piece of the text (an overflowing number is quoted whole).
  std::string out;
  for (std::size_t i = 0; i < safe.size(); ++i) {
    const std::size_t close = safe[i] == '\'' ? safe.find('\'', i + 1) : std::string::npos;
    if (close != std::string::npos && close - i > 24) {
      out += safe.substr(i, 7) + "...'";
      i = close;
    } else {
      out += safe[i];
    }
  }
  return TextExcerpt(out, 300);
}

std::string TextExcerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  // Step back over UTF-8 continuation bytes so that a character is never split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace Tillbrook::Game

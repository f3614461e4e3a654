#include "data/RecordText.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"

namespace Tillbrook::Game {

std::string ToRecordText(const DataItem& item) {
  std::string out;
  out.reserve(256);
  item.WriteText(out);
  return out;
}

RecordReadOutcome ReadRecordText(std::string_view text, DataItem& item) {
  RecordReadOutcome outcome;
  auto parsed = Platform::ParseJson(text);
  if (!parsed) {
    outcome.kind = RecordReadOutcome::Kind::Invalid;
    outcome.problem = DescribeParseError(parsed.error);
    return outcome;
  }
  if (!parsed->is_object()) {
    outcome.kind = RecordReadOutcome::Kind::Invalid;
    outcome.problem = std::string("the text is a JSON ") + parsed->type_name() + ", not an object";
    return outcome;
  }
  JsonReadReport report;
  try {
    item.ReadJson(*parsed, report);
  } catch (const std::exception& e) {
    // Reading never throws by design; a library error still must not end a load.
    report.Note("(record)", e.what());
  }
  if (!report.Clean()) {
    outcome.kind = RecordReadOutcome::Kind::Partial;
    outcome.problem = std::to_string(report.mismatches) + " member(s) of the wrong kind: " + report.problems;
  }
  return outcome;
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

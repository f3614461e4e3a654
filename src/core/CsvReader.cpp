/*
 * Reads a table in three passes: text into lines, lines into cells, cells into typed values. The
 * first two passes hand out views into the caller's text, so that text must outlive them; Read
 * copies what it keeps into its rows. Lines are cut before quotes are looked at, so a quoted cell
 * cannot contain a line break.
 */
#include "core/CsvReader.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Corvanta::Core::Utils {
namespace {

// The cast matters: std::isspace is undefined for negative values, which bytes above 127 are where
// char is signed.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string_view> CsvReader::SplitLines(std::string_view text) {
  // Line ends: CR LF, LF CR, LF or CR, tried in that order.
  std::vector<std::string_view> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      const char other = c == '\r' ? '\n' : '\r';
      i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Text after the last line end is a line even when empty: "a,b\n1,2\n" gives three lines, and
  // Read makes of the last a row whose column a is empty text.
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> CsvReader::SplitLine(std::string_view line) {
  // A comma splits when an even number of quotes follows it up to the end of the line. Counting the
  // quotes from the end gives, for every position, the parity of the quotes after it.
  std::vector<std::string_view> cells;
  size_t quotesAfter = 0;
  std::vector<bool> splitAt(line.size(), false);
  for (size_t i = line.size(); i-- > 0;) {
    // In a,"b,c",d the commas have 2, 1 and 0 quotes after them, so the first and last split. A
    // lone quote stops the split at every comma before it.
    if (line[i] == ',' && quotesAfter % 2 == 0) splitAt[i] = true;
    if (line[i] == '"') ++quotesAfter;
  }
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i)
    if (splitAt[i]) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  cells.push_back(line.substr(start));
  return cells;
}

CsvValue CsvReader::ParseCell(std::string_view cell) {
  const std::string_view t = TrimSpaces(cell);
  if (!t.empty()) {
    int32_t i = 0;
    const char* end = t.data() + t.size();
    // std::from_chars accepts no leading plus sign, so it is stepped over.
    const char* begin = t.data() + (t.front() == '+' ? 1 : 0);
    auto r = std::from_chars(begin, end, i);
    // The whole text must be consumed: "1.5" stops at the point and goes on to the float attempt,
    // as does 2147483648, which overflows int32_t.
    if (r.ec == std::errc() && r.ptr == end && begin != end) return i;
    float f = 0;
    auto rf = std::from_chars(begin, end, f, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; the finite test keeps those as text.
    if (rf.ec == std::errc() && rf.ptr == end && begin != end && std::isfinite(f)) return f;
  }
  // Text keeps its outer spaces; trimming serves the number attempts only.
  return std::string(cell);
}

std::vector<CsvRow> CsvReader::Read(std::string_view text) {
  std::vector<CsvRow> rows;
  const auto lines = SplitLines(text);
  if (lines.size() <= 1) return rows;
  const auto header = SplitLine(lines[0]);
  std::vector<std::string> names(header.begin(), header.end());
  rows.reserve(lines.size() - 1);
  for (size_t l = 1; l < lines.size(); ++l) {
    const auto cells = SplitLine(lines[l]);
    CsvRow row;
    const size_t n = std::min(names.size(), cells.size());
    for (size_t j = 0; j < n; ++j) {
      std::string_view cell = cells[j];
      while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
      while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
      // Quotes are gone by now, so "12" in quotes becomes a number too. Where two columns share a
      // name, the later one wins.
      row[names[j]] = ParseCell(cell);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace Corvanta::Core::Utils

#pragma once
// Reads comma-separated tables (the analytics table). The first line names the columns; every
// following line, empty ones included, is one row. A comma inside double quotes does not split; each
// cell loses the double quotes at its start and end. A cell that reads as a 32-bit integer becomes
// one, else one that reads as a number becomes a float, else it stays text; numbers are read in the
// invariant form (point decimals), whatever the device's language. Cells beyond the header are
// dropped; a short row simply lacks its last columns.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Corvanta::Core::Utils {

using CsvValue = std::variant<int32_t, float, std::string>;
using CsvRow = std::map<std::string, CsvValue>;

class CsvReader {
 public:
  static std::vector<CsvRow> Read(std::string_view text);

  // The pieces of one line split at commas outside quotes (no quote stripping).
  static std::vector<std::string_view> SplitLine(std::string_view line);
  static std::vector<std::string_view> SplitLines(std::string_view text);
  static CsvValue ParseCell(std::string_view cell);
};

}  // namespace Corvanta::Core::Utils

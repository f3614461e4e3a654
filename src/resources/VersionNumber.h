#pragma once
// Dotted version numbers ("3.2.0"): two to four non-negative whole numbers separated by dots.
// Versions compare part by part from the left; when every common part is equal, the one with fewer
// parts is the smaller (1.2 < 1.2.0). A text that is not such a version cannot be compared: callers
// decide what that means (ParseVersion answers nothing, CompareVersionTexts ranks it lowest).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvanta::Core::ResourceManagement {

struct VersionNumber {
  std::vector<std::uint32_t> parts;  // 2 to 4 of them

  std::strong_ordering operator<=>(const VersionNumber& other) const;
  bool operator==(const VersionNumber& other) const = default;
  std::string ToString() const;
};

// Nothing for an empty text, fewer than two or more than four parts, an empty part, a sign,
// spaces or a part above 2^32 - 1.
std::optional<VersionNumber> ParseVersion(std::string_view text);

// <0, 0, >0 as a is smaller, equal or greater than b. A text that does not parse ranks below every
// version that does; two such texts are equal.
int CompareVersionTexts(std::string_view a, std::string_view b);

// Whether a is greater than b, by CompareVersionTexts.
inline bool VersionGreater(std::string_view a, std::string_view b) { return CompareVersionTexts(a, b) > 0; }

}  // namespace Corvanta::Core::ResourceManagement

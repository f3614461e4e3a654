/*
 * Parses dotted versions into numeric parts and orders them, so 1.10 ranks above 1.9, which a
 * plain text comparison would reverse.
 */
#include "resources/VersionNumber.h"

#include <charconv>

namespace Corvanta::Core::ResourceManagement {

std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
  const size_t common = parts.size() < other.parts.size() ? parts.size() : other.parts.size();
  for (size_t i = 0; i < common; ++i)
    if (auto c = parts[i] <=> other.parts[i]; c != 0) return c;
  return parts.size() <=> other.parts.size();
}

// Leading zeros are lost in parsing, so "1.02" comes back as "1.2".
std::string VersionNumber::ToString() const {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(parts[i]);
  }
  return out;
}

std::optional<VersionNumber> ParseVersion(std::string_view text) {
  VersionNumber v;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Catches an empty text, "1..2" and a trailing dot: after "1." the start equals the length and
    // substr gives an empty part.
    if (part.empty()) return std::nullopt;
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t n = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // Overflow is reported through ec, so 4294967296 is refused, not wrapped.
    if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    v.parts.push_back(n);
    if (v.parts.size() > 4) return std::nullopt;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (v.parts.size() < 2) return std::nullopt;
  return v;
}

int CompareVersionTexts(std::string_view a, std::string_view b) {
  const auto va = ParseVersion(a);
  const auto vb = ParseVersion(b);
  // With "1.2" against "abc" this is 1 - 0 = 1; two unreadable texts give 0.
  if (!va || !vb) return (va ? 1 : 0) - (vb ? 1 : 0);
  const auto c = *va <=> *vb;
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace Corvanta::Core::ResourceManagement

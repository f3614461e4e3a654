#pragma once
// Random GUIDs (RFC 4122 version 4) as 36-character lower-case text: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

using GuidBytes = std::array<std::uint8_t, 16>;

// From the system's cryptographic generator, never from the game's seeded Random, so ids stay unique
// across runs that share a seed.
std::string NewGuid();

// The 16 bytes in order as 8-4-4-4-12 lower-case hex groups (no byte swapping).
std::string FormatGuid(const GuidBytes& bytes);

// 36 characters, hyphens at 8, 13, 18 and 23, hex digits (either case) elsewhere.
bool IsGuidText(std::string_view text);

}  // namespace Platform

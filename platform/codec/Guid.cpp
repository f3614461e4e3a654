#include "platform/codec/Guid.h"

#include <openssl/rand.h>

#include <random>

#include "platform/codec/Digest.h"

namespace Platform {

std::string NewGuid() {
  GuidBytes bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    // The generator is unavailable only on a broken system; the OS source is still random.
    std::random_device device;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
  return FormatGuid(bytes);
}

std::string FormatGuid(const GuidBytes& bytes) {
  const std::string hex = ToHex(bytes, false);
  return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' + hex.substr(20);
}

bool IsGuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hyphenSlot = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (hyphenSlot ? c != '-' : !hex) return false;
  }
  return true;
}

}  // namespace Platform

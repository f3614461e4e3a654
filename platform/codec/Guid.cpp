#include "platform/codec/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

#include "platform/codec/Digest.h"

namespace Platform {

std::string NewGuid() {
  // The kernel's generator, the one a crypto library would seed from (without the 2 MB of memory
  // its own generator's set-up costs). 16 bytes never come back short once it is seeded.
  GuidBytes bytes{};
  ssize_t got = -1;
  do {
    got = getrandom(bytes.data(), bytes.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(bytes.size())) {
    // Only a kernel without getrandom (before 3.17) lands here; the device source is still random.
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

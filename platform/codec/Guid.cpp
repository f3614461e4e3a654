#include "platform/codec/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

#include "platform/codec/Digest.h"

namespace Platform {
namespace {

// The kernel's generator: as good a source as any, and nothing to set up first (the crypto
// library's own generator seeds and builds itself at its first use, a few per cent of a start).
bool FillFromKernel(GuidBytes& bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string NewGuid() {
  GuidBytes bytes{};
  if (!FillFromKernel(bytes)) {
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

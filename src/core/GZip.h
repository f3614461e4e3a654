#pragma once
// gzip (RFC 1952) of byte arrays, for the keyed saves, the server bodies and the analytics caches.
#include <cstdint>
#include <vector>

#include "platform/codec/Result.h"

namespace Corvanta::Core::Utils {

class GZip {
 public:
  // At zlib's default level.
  static Platform::Bytes Zip(const Platform::Bytes& bytes);
  // Fails on bytes that are not a gzip stream (the caller treats them as damaged), and on streams
  // that would unpack beyond the codec's size limit.
  static Platform::Result<Platform::Bytes> Unzip(const Platform::Bytes& bytes);
};

}  // namespace Corvanta::Core::Utils

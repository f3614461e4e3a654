/*
 * Passes byte arrays to the platform's gzip codec; compression failures are logged here,
 * decompression failures go back to the caller.
 */
#include "core/GZip.h"

#include "platform/codec/Gzip.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::Utils {

Platform::Bytes GZip::Zip(const Platform::Bytes& bytes) {
  auto r = Platform::GzipCompress(Platform::ByteSpan(bytes.data(), bytes.size()));
  // An empty result means failure, since even empty input compresses to a gzip header and trailer.
  if (!r) {
    Platform::Log::Error("GZip:", "compression failed: " + r.error);
    return {};
  }
  return std::move(*r);
}

Platform::Result<Platform::Bytes> GZip::Unzip(const Platform::Bytes& bytes) {
  return Platform::GzipDecompress(Platform::ByteSpan(bytes.data(), bytes.size()));
}

}  // namespace Corvanta::Core::Utils

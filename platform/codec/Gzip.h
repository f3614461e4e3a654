#pragma once
// gzip streams (RFC 1952) through zlib. The output of GzipCompress need not match other gzip writers
// byte for byte; any gzip reader unpacks it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/codec/Result.h"

namespace Platform {

// Unpacked data above this size is refused unless the caller allows more.
inline constexpr std::size_t kGzipDefaultMaxUnpacked = 64u << 20;  // 64 MiB

// One gzip member at the given zlib level (-1 = zlib's default, 0..9).
Result<Bytes> GzipCompress(ByteSpan data, int level = -1);

// The beginning of GzipDecompress's failure text when the data would unpack past its limit, so that
// a caller can tell a bomb from a damaged stream.
inline constexpr const char* kGzipLimitExceeded = "gzip: unpacked data exceeds the limit";

// Unpacks a gzip stream (several members one after another are joined, as gunzip does). Refuses a
// stream that is empty, truncated, corrupt (header, data or CRC-32/size trailer), followed by bytes
// that are not gzip, or that would unpack to more than `maxUnpacked` bytes (it stops there: the
// output never grows past the limit).
Result<Bytes> GzipDecompress(ByteSpan gzip, std::size_t maxUnpacked = kGzipDefaultMaxUnpacked);

// A gzip member that grows a piece at a time, for a file rewritten whole after every piece: each
// Append compresses only its piece (the stream is flushed to a byte after it, the earlier pieces
// kept as the window for matches), and Image() is at any moment one whole gzip member of everything
// appended: the flushed data, an empty last block and the CRC-32/size trailer.
class GzipAppender {
 public:
  explicit GzipAppender(int level = -1);
  ~GzipAppender();
  GzipAppender(const GzipAppender&) = delete;
  GzipAppender& operator=(const GzipAppender&) = delete;

  Status Append(ByteSpan piece);
  Bytes Image() const;
  // Starts an empty member.
  void Clear();
  std::uint64_t unpackedSize() const { return unpacked_; }

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  int level_;
  Bytes flushed_;  // the header and every flushed block
  std::uint32_t crc_ = 0;
  std::uint64_t unpacked_ = 0;
};

}  // namespace Platform

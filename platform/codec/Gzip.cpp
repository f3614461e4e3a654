#include "platform/codec/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>

namespace Platform {
namespace {

// zlib counts in uInt; longer buffers are fed in pieces.
uInt Piece(std::size_t n) { return static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX)); }

std::string ZlibText(const z_stream& zs, int code) {
  if (zs.msg) return zs.msg;
  return zError(code);
}

struct InflateGuard {
  z_stream* zs;
  ~InflateGuard() { inflateEnd(zs); }
};
// A deflate stream sets up some 256 KB of state; building it anew for every small body costs more
// than compressing the body. Each thread keeps one and resets it between uses.
class DeflateCache {
 public:
  ~DeflateCache() {
    if (ready_) deflateEnd(&zs_);
  }
  // A reset stream for the level, or null with the zlib code in `rc`.
  z_stream* Get(int level, int& rc) {
    if (ready_ && level == level_) {
      rc = deflateReset(&zs_);
      if (rc == Z_OK) return &zs_;
    }
    if (ready_) deflateEnd(&zs_);
    zs_ = z_stream{};
    rc = deflateInit2(&zs_, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    ready_ = rc == Z_OK;
    level_ = level;
    return ready_ ? &zs_ : nullptr;
  }

 private:
  z_stream zs_{};
  int level_ = 0;
  bool ready_ = false;
};

}  // namespace

Result<Bytes> GzipCompress(ByteSpan data, int level) {
  if (level < -1 || level > 9) return Failure{"gzip: compression level " + std::to_string(level) + " is not in -1..9"};
  thread_local DeflateCache cache;
  int rc = Z_OK;
  z_stream* stream = cache.Get(level, rc);
  if (!stream) return Failure{std::string("gzip: deflateInit2 failed: ") + zError(rc)};
  z_stream& zs = *stream;

  Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())));
  std::size_t consumed = 0;
  std::size_t produced = 0;
  zs.next_in = const_cast<Bytef*>(data.data());  // zlib's API is not const-correct; input is not written
  for (;;) {
    if (zs.avail_in == 0 && consumed < data.size()) {
      zs.next_in = const_cast<Bytef*>(data.data() + consumed);
      zs.avail_in = Piece(data.size() - consumed);
      consumed += zs.avail_in;
    }
    if (produced == out.size()) out.resize(out.size() * 2 + 64);
    zs.next_out = out.data() + produced;
    zs.avail_out = Piece(out.size() - produced);
    const uInt before = zs.avail_out;
    rc = deflate(&zs, consumed == data.size() ? Z_FINISH : Z_NO_FLUSH);
    produced += before - zs.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) return Failure{"gzip: deflate failed: " + ZlibText(zs, rc)};
  }
  out.resize(produced);
  return out;
}

struct GzipAppender::Stream {
  z_stream zs{};
  bool ready = false;
  ~Stream() {
    if (ready) deflateEnd(&zs);
  }
};

namespace {
// A gzip header of its own (no name, no time; the system "Unix"), so that the deflate stream is a
// raw one whose every flush the member's image can end after.
constexpr std::uint8_t kGzipHeader[] = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3};
}  // namespace

GzipAppender::GzipAppender(int level) : stream_(std::make_unique<Stream>()), level_(level < -1 || level > 9 ? -1 : level) {
  Clear();
}

GzipAppender::~GzipAppender() = default;

void GzipAppender::Clear() {
  flushed_.assign(std::begin(kGzipHeader), std::end(kGzipHeader));
  crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
  unpacked_ = 0;
  if (stream_->ready && deflateReset(&stream_->zs) == Z_OK) return;
  if (stream_->ready) deflateEnd(&stream_->zs);
  stream_->zs = z_stream{};
  stream_->ready = deflateInit2(&stream_->zs, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

Status GzipAppender::Append(ByteSpan piece) {
  if (!stream_->ready) return Failure{"gzip: deflateInit2 failed"};
  z_stream& zs = stream_->zs;
  std::size_t consumed = 0;
  zs.avail_in = 0;
  for (;;) {
    if (zs.avail_in == 0 && consumed < piece.size()) {
      zs.next_in = const_cast<Bytef*>(piece.data() + consumed);
      zs.avail_in = Piece(piece.size() - consumed);
      consumed += zs.avail_in;
    }
    const bool last = consumed == piece.size();
    const std::size_t produced = flushed_.size();
    flushed_.resize(produced + deflateBound(&zs, zs.avail_in) + 16);
    zs.next_out = flushed_.data() + produced;
    zs.avail_out = Piece(flushed_.size() - produced);
    const int rc = deflate(&zs, last ? Z_SYNC_FLUSH : Z_NO_FLUSH);
    const bool full = zs.avail_out == 0;
    flushed_.resize(flushed_.size() - zs.avail_out);
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      // The member may have lost its end: what was appended cannot be trusted any more.
      const std::string why = "gzip: deflate failed: " + ZlibText(zs, rc);
      Clear();
      return Failure{why};
    }
    // Flushed completely once zlib leaves room in the output.
    if (last && zs.avail_in == 0 && !full) break;
  }
  for (std::size_t done = 0; done < piece.size();) {
    const uInt n = Piece(piece.size() - done);
    crc_ = static_cast<std::uint32_t>(crc32(crc_, piece.data() + done, n));
    done += n;
  }
  unpacked_ += piece.size();
  return OkStatus();
}

Bytes GzipAppender::Image() const {
  Bytes image;
  image.reserve(flushed_.size() + 10);
  image = flushed_;
  // A last block, fixed codes, holding only its end code: the bits 1, 01 and seven zeros.
  image.push_back(0x03);
  image.push_back(0x00);
  const auto put32 = [&image](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put32(crc_);
  put32(static_cast<std::uint32_t>(unpacked_ & 0xffffffffu));
  return image;
}

Result<Bytes> GzipDecompress(ByteSpan gzip, std::size_t maxUnpacked) {
  if (gzip.empty()) return Failure{"gzip: no data"};
  maxUnpacked = std::min(maxUnpacked, std::numeric_limits<std::size_t>::max() - 1);
  z_stream zs{};
  int rc = inflateInit2(&zs, 15 + 16);  // gzip wrapper only: zlib or raw deflate data is refused
  if (rc != Z_OK) return Failure{"gzip: inflateInit2 failed: " + ZlibText(zs, rc)};
  InflateGuard guard{&zs};

  // One byte of room beyond the limit tells "exactly at the limit" from "past it".
  const std::size_t cap = maxUnpacked + 1;
  Bytes out(std::min(cap, std::max<std::size_t>(gzip.size() * 4, 4096)));
  std::size_t consumed = 0;
  std::size_t produced = 0;
  bool firstMember = true;
  for (;;) {
    if (zs.avail_in == 0 && consumed < gzip.size()) {
      zs.next_in = const_cast<Bytef*>(gzip.data() + consumed);
      zs.avail_in = Piece(gzip.size() - consumed);
      consumed += zs.avail_in;
    }
    if (produced == out.size()) {
      if (out.size() == cap) return Failure{std::string(kGzipLimitExceeded) + " of " + std::to_string(maxUnpacked) + " bytes"};
      out.resize(std::min(cap, out.size() * 2));
    }
    zs.next_out = out.data() + produced;
    zs.avail_out = Piece(out.size() - produced);
    const uInt before = zs.avail_out;
    rc = inflate(&zs, Z_NO_FLUSH);
    produced += before - zs.avail_out;
    if (produced > maxUnpacked) return Failure{std::string(kGzipLimitExceeded) + " of " + std::to_string(maxUnpacked) + " bytes"};
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0 && consumed == gzip.size()) break;
      // Another member follows, as in concatenated gzip files.
      firstMember = false;
      rc = inflateReset(&zs);
      if (rc != Z_OK) return Failure{"gzip: inflateReset failed: " + ZlibText(zs, rc)};
      continue;
    }
    if (rc == Z_OK) continue;
    if (rc == Z_BUF_ERROR) {
      if (zs.avail_out == 0) continue;  // needs more room: grown above
      return Failure{"gzip: data is truncated (stream ends before its trailer)"};
    }
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) {
      return Failure{firstMember ? "gzip: corrupt data: " + ZlibText(zs, rc)
                                 : "gzip: bytes after the gzip stream are not gzip: " + ZlibText(zs, rc)};
    }
    return Failure{"gzip: inflate failed: " + ZlibText(zs, rc)};
  }
  out.resize(produced);
  return out;
}

}  // namespace Platform

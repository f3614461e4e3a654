/*
 * Exercises one-shot gzip compression, the growing GzipAppender and decompression with an optional
 * size limit. Most tests build data with JsonLike or Random, pack it and compare the unpacked
 * bytes with the input. Others damage a known member byte by byte, cut a stream short or set a
 * tight limit, and expect an error result. Both generators are deterministic, so a failure
 * repeats.
 */
#include "platform/codec/Gzip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/codec/HexBytes.h"

namespace Platform {
namespace {

using Testing::BytesOf;
using Testing::FromHex;

// "hello\n" as written by the gzip tool (no name, mtime 0).
const Bytes kHelloGz = FromHex("1f8b0800000000000203cb48cdc9c9e7020020303a3606000000");

// Adds numbered records until the text is long enough, then cuts it to exactly the size asked for.
// The end may fall inside a record, so the result serves as compressible text, not as JSON to
// parse.
Bytes JsonLike(std::size_t size) {
  std::string text = "[";
  for (int i = 0; text.size() < size; ++i)
    text += "{\"Id\":" + std::to_string(i) + ",\"version\":\"2.41.7\",\"coins\":" + std::to_string(i * 37 % 1000) + "},";
  text.resize(size);
  return BytesOf(text);
}

Bytes Random(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

Bytes Gz(const Bytes& data) {
  auto r = GzipCompress(data);
  // EXPECT is used because ASSERT returns without a value, which doesn't compile in a function
  // that returns Bytes. After a failure the caller goes on with an empty buffer.
  EXPECT_TRUE(r) << r.error;
  return r ? *r : Bytes{};
}

TEST(Gzip, RoundTripsOfEveryKindOfData) {
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"one byte", {0x00}},
      {"text", BytesOf("{\"duration\":12,\"activeTime\":7}")},
      {"100 KB of JSON", JsonLike(100 * 1024)},
      {"incompressible", Random(64 * 1024, 3)},
      {"1 MB of zeros", Bytes(1 << 20, 0)},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    const Bytes packed = Gz(data);
    ASSERT_GE(packed.size(), 18u);  // header + trailer
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_EQ(packed[2], 0x08);  // deflate
    auto back = GzipDecompress(packed);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, data);
  }
}

// A member grown piece by piece is a whole gzip member after every piece, of exactly what was
// appended so far, and stays near the size of the whole text compressed at once.
TEST(GzipAppender, EveryImageUnpacksToThePiecesSoFar) {
  // The empty piece must leave a valid member, and the pieces of 100 KB, 40 KB and 70000 bytes
  // each exceed deflate's 32 KB window.
  const Bytes pieces[] = {{}, BytesOf("{\"a\":1}"), JsonLike(100 * 1024), Random(40 * 1024, 5), BytesOf("\n"), Bytes(70000, 0)};
  GzipAppender appender;
  Bytes all;
  auto unpacked = GzipDecompress(appender.Image());
  ASSERT_TRUE(unpacked) << "the empty member: " << unpacked.error;
  EXPECT_TRUE(unpacked->empty());
  for (const Bytes& piece : pieces) {
    SCOPED_TRACE(piece.size());
    ASSERT_TRUE(appender.Append(piece));
    all.insert(all.end(), piece.begin(), piece.end());
    // Taking an image must not end or disturb the stream, as the next round appends to the same
    // appender.
    const Bytes image = appender.Image();
    auto back = GzipDecompress(image);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, all);
    EXPECT_EQ(appender.unpackedSize(), all.size());
  }
  appender.Clear();
  ASSERT_TRUE(appender.Append(BytesOf("again")));
  EXPECT_EQ(*GzipDecompress(appender.Image()), BytesOf("again")) << "a cleared member starts anew";

  // A hundred records, one at a time, as a log file is written.
  GzipAppender lines;
  std::string text;
  for (int i = 0; i < 100; ++i) {
    const std::string line = (i ? "\n" : "") + std::string("{\"eventName\":\"levelStart\",\"level\":") + std::to_string(i) +
                             ",\"userId\":\"user-123456\",\"clientTime\":" + std::to_string(1700000000000ll + i * 731) + "}";
    ASSERT_TRUE(lines.Append(BytesOf(line)));
    text += line;
  }
  const Bytes once = Gz(BytesOf(text));
  const Bytes grown = lines.Image();
  EXPECT_EQ(*GzipDecompress(grown), BytesOf(text));
  // Compressing each short line by itself would lose the matches with earlier lines. The bound
  // leaves room for the cost of a hundred separate appends.
  EXPECT_LT(grown.size(), once.size() * 3) << "the earlier lines still serve as the window";
  EXPECT_LT(grown.size(), text.size() / 2);
}

TEST(Gzip, EveryLevelRoundTripsAndBadLevelIsRefused) {
  const Bytes data = JsonLike(5000);
  for (int level = -1; level <= 9; ++level) {
    auto packed = GzipCompress(data, level);
    ASSERT_TRUE(packed) << level;
    EXPECT_EQ(*GzipDecompress(*packed), data) << level;
  }
  // 10 and -2 lie just outside the accepted range of -1 to 9.
  EXPECT_FALSE(GzipCompress(data, 10));
  EXPECT_FALSE(GzipCompress(data, -2));
}

TEST(Gzip, ThreadsCompressAtTheSameTime) {
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while threads run; good is shared, hence
    // atomic. Workers only count successes, and the total is compared after the joins: 4 threads
    // times 30 rounds is 120.
    threads.emplace_back([t, &good] {
      for (int i = 0; i < 30; ++i) {
        const Bytes data = Random(1000 + 97 * i, static_cast<unsigned>(t * 100 + i));
        auto packed = GzipCompress(data, i % 2 ? 9 : -1);
        if (packed && *GzipDecompress(*packed) == data) ++good;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(good, 120);
}

TEST(Gzip, ReadsStreamsOfOtherWritersAndConcatenatedMembers) {
  auto hello = GzipDecompress(kHelloGz);
  ASSERT_TRUE(hello) << hello.error;
  EXPECT_EQ(ToString(*hello), "hello\n");

  Bytes two = kHelloGz;
  const Bytes second = Gz(BytesOf("world"));
  // Two members back to back are one valid gzip stream, and their contents come out joined in
  // order.
  two.insert(two.end(), second.begin(), second.end());
  auto joined = GzipDecompress(two);
  ASSERT_TRUE(joined) << joined.error;
  EXPECT_EQ(ToString(*joined), "hello\nworld");
}

TEST(Gzip, BadStreamsGiveAClearError) {
  // The last eight bytes are the CRC-32 and then the unpacked size, both little-endian. In this
  // 26-byte member, index 18 is the first CRC byte and index 25 the highest size byte, so flipping
  // its low bit turns 6 into 16777222. Index 11 is the second byte of deflate data, after the
  // ten-byte header.
  Bytes badCrc = kHelloGz;
  badCrc[badCrc.size() - 8] ^= 0x01;
  Bytes badSize = kHelloGz;
  badSize[badSize.size() - 1] ^= 0x01;
  Bytes badData = kHelloGz;
  badData[11] ^= 0xFF;
  Bytes trailing = kHelloGz;
  trailing.push_back('x');
  trailing.push_back('y');
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"plain text", BytesOf("hello, this is not gzip")},
      {"zlib wrapper instead of gzip", FromHex("789ccb48cdc9c9e70200084b021f")},
      {"CRC-32 of the trailer", badCrc},
      {"size of the trailer", badSize},
      {"corrupt deflate data", badData},
      {"trailing bytes", trailing},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    auto r = GzipDecompress(data);
    ASSERT_FALSE(r);
    // rfind with position 0 matches at the start only, so this is a prefix test.
    EXPECT_EQ(r.error.rfind("gzip: ", 0), 0u) << r.error;
  }
}

TEST(Gzip, EveryTruncationIsRefused) {
  const Bytes packed = Gz(JsonLike(3000));
  // Runs from no bytes at all to one byte short of the whole, so cuts inside the header, the data
  // and the trailer all occur.
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    auto r = GzipDecompress(std::span(packed).first(cut));
    ASSERT_FALSE(r) << "cut at " << cut;
  }
}

TEST(Gzip, UnpackedSizeLimitIsExactAndStopsBombs) {
  const Bytes data(100000, 'a');
  const Bytes packed = Gz(data);
  // The limit is inclusive: 100000 bytes pass a limit of 100000 and fail one of 99999.
  EXPECT_TRUE(GzipDecompress(packed, data.size()));
  auto over = GzipDecompress(packed, data.size() - 1);
  ASSERT_FALSE(over);
  EXPECT_NE(over.error.find("exceeds the limit of 99999 bytes"), std::string::npos) << over.error;

  // 32 MiB of zeros packs into some 32 KB; a 1 MiB limit refuses it without unpacking it all.
  const Bytes bomb = Gz(Bytes(32u << 20, 0));
  ASSERT_LT(bomb.size(), 64u * 1024);
  auto refused = GzipDecompress(bomb, 1u << 20);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error.find("exceeds the limit"), std::string::npos) << refused.error;
  // A limit of 0 is a real limit, not a sign for "unlimited".
  EXPECT_FALSE(GzipDecompress(kHelloGz, 0));
}

}  // namespace
}  // namespace Platform

/*
 * Checks the encoder and decoder against fixed pairs, against each other and against malformed
 * text. The fixed pairs run in both directions, so an error shared by the two sides can't cancel
 * out there as it could in a round trip. For refused text, a part of the error message is
 * compared, so a refusal for another reason fails too.
 */
#include "platform/codec/Base64.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/codec/HexBytes.h"

namespace Platform {
namespace {

using Testing::BytesOf;

struct Vector {
  const char* plain;
  const char* encoded;
};

// RFC 4648, section 10.
constexpr Vector kRfc4648[] = {{"", ""},
                               {"f", "Zg=="},
                               {"fo", "Zm8="},
                               {"foo", "Zm9v"},
                               {"foob", "Zm9vYg=="},
                               {"fooba", "Zm9vYmE="},
                               {"foobar", "Zm9vYmFy"}};

TEST(Base64, Rfc4648VectorsEncodeAndDecode) {
  for (const auto& v : kRfc4648) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(Base64Encode(AsBytes(v.plain)), v.encoded);
    auto decoded = Base64Decode(v.encoded);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded, BytesOf(v.plain));
  }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
  std::mt19937 rng(7);
  // Lengths 0 to 299 cover each remainder modulo 3, so endings with no, one and two '=' all occur.
  // The fixed seed gives the same bytes in each run.
  for (std::size_t length = 0; length < 300; ++length) {
    Bytes data(length);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    const std::string text = Base64Encode(data);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_of("\r\n -_"), std::string::npos);
    auto back = Base64Decode(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, data);
  }
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(*Base64Decode(Base64Encode(all)), all);
}

struct Invalid {
  const char* text;
  const char* errorPart;
};

TEST(Base64, InvalidTextIsRefusedWithTheReason) {
  // Offsets count from zero. "Zh==" has a valid shape, but 'h' is 33 (100001) and a lone byte
  // takes just its top two bits, so the low four have to be zero.
  const Invalid cases[] = {
      {"Zg=", "multiple of 4"},
      {"Zg", "multiple of 4"},
      {"Zm9v\n", "multiple of 4"},
      {"Zm9v\nZm9v", "multiple of 4"},
      {"Zm 9", "offset 2"},
      {"Zm-_", "offset 2"},
      {"====", "offset 0"},
      {"Z===", "offset 1"},
      {"Zm=8", "offset 2"},
      {"=Zm8", "offset 0"},
      {"Zh==", "non-zero bits"},
      {"Zm9=", "non-zero bits"},
      {"Zm9vYg==Zm9v", "offset 6"},
      {"Zm9v\x80"
       "AAA",
       "byte 128"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = Base64Decode(c.text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
  }
  // The explicit length keeps the NUL inside the view; a plain char pointer would end after "Zm"
  // and fail for its length instead.
  auto withNul = Base64Decode(std::string_view("Zm\0v", 4));
  ASSERT_FALSE(withNul);
  EXPECT_NE(withNul.error.find("byte 0"), std::string::npos) << withNul.error;
}

}  // namespace
}  // namespace Platform

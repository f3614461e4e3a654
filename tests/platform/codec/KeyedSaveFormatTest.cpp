// The stored form of keyed saves: Base64 of gzip of the UTF-8 JSON text, and back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Json.h"
#include "platform/codec/Utf8.h"

namespace Platform {
namespace {

// A layer's Failure is handed on with its message unchanged, so the prefix still tells which step
// refused.
Result<std::string> Encode(const std::string& json) {
  auto packed = GzipCompress(AsBytes(json));
  if (!packed) return Failure{packed.error};
  return Base64Encode(*packed);
}

// Undoes the layers in reverse order and stops at the first one that fails, so a later step sees
// only what the earlier ones accepted.
Result<Json> Decode(const std::string& stored) {
  auto packed = Base64Decode(stored);
  if (!packed) return Failure{packed.error};
  auto text = GzipDecompress(*packed, 1u << 20);
  if (!text) return Failure{text.error};
  const std::string json = ToString(*text);
  // Checked before parsing, so that bad bytes are reported with the UTF-8 prefix and not as a JSON
  // parse error.
  if (auto utf8 = ValidateUtf8(json); !utf8) return Failure{utf8.error};
  return ParseJson(json);
}

TEST(KeyedSaveFormat, StoredTextDecodesToTheExactJsonText) {
  // The duration is 2^63 - 1, which a double cannot hold exactly, so reading it back unchanged
  // shows that the number stayed an integer.
  const std::string json = *DumpJson(Json{{"duration", 9223372036854775807LL}, {"activeTime", 0}, {"name", "сurrent"}});
  auto stored = Encode(json);
  ASSERT_TRUE(stored) << stored.error;
  EXPECT_EQ(stored->find_first_of("\r\n"), std::string::npos);
  auto packed = Base64Decode(*stored);
  ASSERT_TRUE(packed);
  EXPECT_EQ(ToString(*GzipDecompress(*packed)), json);
  auto value = Decode(*stored);
  ASSERT_TRUE(value) << value.error;
  EXPECT_EQ((*value)["duration"].get<std::int64_t>(), 9223372036854775807LL);
}

TEST(KeyedSaveFormat, EachBrokenLayerGivesItsOwnError) {
  const std::string goodGzipOfBadJson = Base64Encode(*GzipCompress(AsBytes("{\"a\":")));
  // The JSON around the overlong C0 80 is complete, so those two bytes are its one fault.
  const std::string goodGzipOfBadUtf8 = Base64Encode(*GzipCompress(AsBytes("{\"a\":\"\xC0\x80\"}")));
  const std::string notGzip = Base64Encode(AsBytes("plain"));
  const std::pair<std::string, const char*> cases[] = {
      {"not*base64", "Base64:"},
      {notGzip, "gzip:"},
      {goodGzipOfBadUtf8, "UTF-8:"},
      {goodGzipOfBadJson, "JSON parse error"},
  };
  for (const auto& [stored, prefix] : cases) {
    auto r = Decode(stored);
    ASSERT_FALSE(r) << stored;
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
  }
}

}  // namespace
}  // namespace Platform

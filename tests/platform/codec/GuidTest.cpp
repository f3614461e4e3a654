/*
 * Checks that generated GUIDs are random-style, lower-case and distinct, that formatting keeps the
 * byte order, and that the text check accepts just the dashed form of 36 characters.
 */
#include "platform/codec/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace Platform {
namespace {

TEST(Guid, NewGuidsAreVersion4LowerCaseAndUnique) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string g = NewGuid();
    ASSERT_EQ(g.size(), 36u);
    ASSERT_TRUE(IsGuidText(g)) << g;
    EXPECT_EQ(g.find_first_of("ABCDEF"), std::string::npos) << g;
    // Dashes stand at 8, 13, 18 and 23, so index 14 opens the third group with the version. Index
    // 19 opens the fourth, where the variant bits 10xx leave 8, 9, a or b.
    EXPECT_EQ(g[14], '4') << g;
    EXPECT_NE(std::string_view("89ab").find(g[19]), std::string_view::npos) << g;
    EXPECT_TRUE(seen.insert(g).second) << "duplicate " << g;
  }
}

TEST(Guid, FormatKeepsByteOrder) {
  GuidBytes bytes{};
  // The last byte is 0xEF so that letters in both nibbles show the lower case.
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(i == 15 ? 0xEF : i);
  EXPECT_EQ(FormatGuid(bytes), "00010203-0405-0607-0809-0a0b0c0d0eef");
}

TEST(Guid, TextCheck) {
  // Upper case is accepted here although NewGuid writes lower case. The braced text is also 36
  // characters long, so its length alone can't refuse it.
  const std::pair<const char*, bool> cases[] = {
      {"123e4567-e89b-42d3-a456-426614174000", true},
      {"123E4567-E89B-42D3-A456-426614174000", true},
      {"123e4567e89b42d3a456426614174000", false},
      {"123e4567-e89b-42d3-a456-42661417400", false},
      {"123e4567-e89b-42d3-a456-4266141740000", false},
      {"123e4567-e89b-42d3-a456_426614174000", false},
      {"g23e4567-e89b-42d3-a456-426614174000", false},
      {"{23e4567-e89b-42d3-a456-42661417400}", false},
      {"", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsGuidText(text), valid) << text;
}

}  // namespace
}  // namespace Platform

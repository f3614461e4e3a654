/*
 * Checks UTF-8 validation with texts at the edges of the permitted code points and with the
 * different kinds of malformed sequence. An error names the fault and the byte offset at which the
 * bad sequence begins. ValidateUtf8 and IsValidUtf8 must agree on the malformed texts.
 */
#include "platform/codec/Utf8.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(Utf8, ValidTexts) {
  const char* valid[] = {"",
                         "plain ASCII",
                         "\xD1\x81urrentRound",  // Cyrillic es, U+0441
                         "\xF0\x9F\x98\x80",     // U+1F600
                         "\xF4\x8F\xBF\xBF",     // U+10FFFF
                         "\xEF\xBF\xBF",         // U+FFFF
                         "\xED\x9F\xBF",         // U+D7FF, just below the surrogates
                         "\xC2\x80"};            // U+0080
  for (const char* text : valid) EXPECT_TRUE(ValidateUtf8(text).ok()) << text;
  // The length is given because a view made from the bare literal would end at the zero byte,
  // which is itself valid text.
  EXPECT_TRUE(IsValidUtf8(std::string_view("a\0b", 3)));
}

TEST(Utf8, InvalidSequencesNameTheirOffsetAndFault) {
  // The offset is that of the lead byte, not of the byte that reveals the fault: in "ab\xC3\x28"
  // the 0x28 sits at 3, but the answer is 2. E0 80 80 would decode to U+0000, which needs one
  // byte, and is therefore overlong. F4 90 80 80 would decode to U+110000, just past the limit.
  const std::pair<std::string_view, const char*> cases[] = {
      {"\xC0\x80", "overlong encoding at byte 0"},
      {"ab\xE0\x80\x80", "overlong encoding at byte 2"},
      {"\xF0\x8F\xBF\xBF", "overlong encoding at byte 0"},
      {"\xED\xA0\x80", "surrogate code point at byte 0"},
      {"x\xED\xBF\xBF", "surrogate code point at byte 1"},
      {"\xF4\x90\x80\x80", "code point above U+10FFFF at byte 0"},
      {"\x80", "continuation byte without a lead byte at byte 0"},
      {"abc\xC3", "truncated sequence at byte 3"},
      {"\xE2\x82", "truncated sequence at byte 0"},
      {"ab\xC3\x28", "truncated sequence at byte 2"},
      {"\xF8\x88\x80\x80\x80", "invalid byte at byte 0"},
      {"ok\xFF", "invalid byte at byte 2"},
  };
  for (const auto& [text, message] : cases) {
    auto r = ValidateUtf8(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, std::string("UTF-8: ") + message);
    EXPECT_FALSE(IsValidUtf8(text));
  }
}

}  // namespace
}  // namespace Platform

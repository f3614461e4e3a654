#include "platform/codec/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/codec/Json.h"

namespace Platform {
namespace {

// Equal as values and of the same kind at every node: the library's own == takes 1 (unsigned) and
// 1 (signed) for equal, the game's readers do not.
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& where = "$") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << where << ": " << a.type_name() << " against " << b.type_name();
  if (a.is_object()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << where << ": " << a.size() << " members against " << b.size();
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key())
        return ::testing::AssertionFailure() << where << ": member " << ia.key() << " against " << ib.key();
      if (auto r = Same(*ia, *ib, where + "." + ia.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << where << ": " << a.size() << " elements against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
      if (auto r = Same(a[i], b[i], where + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    // Bit for bit: the nearest double of the text, whatever reads it.
    if (a.get<double>() != b.get<double>() || std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
      return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
  }
  if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(JsonReader, TakesPlainDocumentsAndReadsThemAsTheGeneralParserDoes) {
  const std::string cases[] = {
      R"({"b":2,"a":1,"c":{"z":null,"y":[true,false,[],{}]}})",
      R"([0,-0,7,-7,9223372036854775807,-9223372036854775808,18446744073709551615])",
      // Integers beyond 64 bits are doubles, as the general parser makes them.
      R"([18446744073709551616,-9223372036854775809,123456789012345678901234567890])",
      R"([0.1,-2.5,1e10,1E-7,2.5e+3,-0.0,0.30000000000000004,1.7976931348623157e308,4.9e-324,2.2250738585072014e-308])",
      " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : \"x\" } \n",
      R"("a top-level string")",
      "42",
      "null",
      R"({"esc":"q\" b\\ s\/ \b\f\n\r\t end","empty":""})",
      "{\"utf8\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x83\x8F \xD0\x9E\xD1\x82 \x7F\"}",
      // Nine and more members: names told apart by sorting.
      R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10})",
      std::string(kJsonReaderMaxDepth, '[') + std::string(kJsonReaderMaxDepth, ']'),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    Json quick;
    ASSERT_TRUE(ReadJsonQuickly(text, quick));
    EXPECT_TRUE(Same(quick, Json::parse(text)));
    auto parsed = ParseJson(text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_TRUE(Same(*parsed, quick));
  }
}

TEST(JsonReader, LeavesToTheGeneralParserWhatItDoesNotTake) {
  struct Case {
    std::string text;
    bool valid;  // whether the general parser takes it
  };
  const Case cases[] = {
      {"", false},
      {"   ", false},
      {"{", false},
      {"[1,]", false},
      {"[1 2]", false},
      {"{\"a\" 1}", false},
      {"{\"a\":1,}", false},
      {"{'a':1}", false},
      {"{\"a\":1} x", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[1e]", false},
      {"[+1]", false},
      {"[-]", false},
      {"[tru]", false},
      {"[nulls]", false},
      {"[1e400]", false},  // a double overflow is the general parser's error
      {"\"a\tb\"", false},
      {"\"unclosed", false},
      {"\"bad \\x escape\"", false},
      {"\"\xC3\x28\"", false},          // a lead byte without its continuation
      {"\"\xC0\xAF\"", false},          // an overlong form
      {"\"\xED\xA0\x80\"", false},      // a surrogate written as UTF-8
      {"\"\xF4\x90\x80\x80\"", false},  // above U+10FFFF
      {"\"\xE2\x82\"", false},          // cut short
      {std::string("\"a\0b\"", 5), false},
      {"\"\\u00e9\"", true},  // \u escapes are the general parser's
      {"\"\\ud83c\\udccf\"", true},
      {"\xEF\xBB\xBF{\"a\":1}", true},   // a byte order mark
      {R"({"a":1,"b":2,"a":3})", true},  // a repeated name: first place, last value
      {R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k1":10})", true},
      {std::string(kJsonReaderMaxDepth + 1, '[') + std::string(kJsonReaderMaxDepth + 1, ']'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Json quick;
    EXPECT_FALSE(ReadJsonQuickly(c.text, quick));
    // ParseJson still answers as the general parser does.
    const auto parsed = ParseJson(c.text);
    ASSERT_EQ(static_cast<bool>(parsed), c.valid) << (parsed ? parsed->dump() : parsed.error);
    if (c.valid) {
      EXPECT_TRUE(Same(*parsed, Json::parse(c.text)));
    }
  }
}

// Every JSON document the game ships (configurations, templates, levels, texts) is taken by the
// quick reader and read to the general parser's value.
TEST(JsonReader, ReadsEveryShippedDocumentAsTheGeneralParserDoes) {
  namespace fs = std::filesystem;
  int documents = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TB_SOURCE_DIR) / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const Json general = Json::parse(text, nullptr, false);
    if (general.is_discarded()) continue;  // a deliberately broken sample: the table above covers those
    SCOPED_TRACE(entry.path().string());
    Json quick;
    ASSERT_TRUE(ReadJsonQuickly(text, quick));
    ASSERT_TRUE(Same(quick, general));
    ++documents;
  }
  EXPECT_GT(documents, 100);
}

}  // namespace
}  // namespace Platform

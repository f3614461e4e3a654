#include "platform/codec/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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

// The tape answers every question of every value as the tree of the same text answers it.
::testing::AssertionResult SameAsTree(const JsonTapeValue& v, const Json& j, const std::string& where = "$") {
  auto fail = [&](const std::string& what) { return ::testing::AssertionFailure() << where << ": " << what; };
  if (std::string(v.type_name()) != j.type_name()) return fail(std::string(v.type_name()) + " against " + j.type_name());
  const bool kinds[][2] = {{v.is_null(), j.is_null()},
                           {v.is_boolean(), j.is_boolean()},
                           {v.is_number(), j.is_number()},
                           {v.is_number_integer(), j.is_number_integer()},
                           {v.is_number_unsigned(), j.is_number_unsigned()},
                           {v.is_number_float(), j.is_number_float()},
                           {v.is_string(), j.is_string()},
                           {v.is_array(), j.is_array()},
                           {v.is_object(), j.is_object()}};
  for (const auto& k : kinds)
    if (k[0] != k[1]) return fail("a kind's answer differs");
  if (v.size() != j.size()) return fail(std::to_string(v.size()) + " in size against " + std::to_string(j.size()));
  if (j.is_boolean() && v.Bool() != j.get<bool>()) return fail("another truth");
  if (j.is_number_unsigned() && v.Unsigned() != j.get<std::uint64_t>()) return fail("another unsigned");
  if (j.is_number_integer() && !j.is_number_unsigned() && v.Integer() != j.get<std::int64_t>()) return fail("another integer");
  if (j.is_number()) {
    const double a = v.Double(), b = j.get<double>();
    if (a != b || std::signbit(a) != std::signbit(b)) return fail("another double");
  }
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    if (v.String() != text || !v.StringEquals(text)) return fail("another string");
    if (v.StringEquals(text + "x")) return fail("equal to a longer string");
  }
  if (j.is_array()) {
    std::size_t i = 0;
    for (const auto element : v) {
      if (i >= j.size()) return fail("more elements");
      if (auto r = SameAsTree(element, j[i], where + "[" + std::to_string(i) + "]"); !r) return r;
      ++i;
    }
    if (i != j.size()) return fail("fewer elements");
  }
  if (j.is_object()) {
    auto it = j.begin();
    for (const auto& [key, value] : v.items()) {
      if (it == j.end()) return fail("more members");
      if (key.String() != it.key()) return fail("member " + key.String() + " against " + it.key());
      if (auto r = SameAsTree(value, *it, where + "." + it.key()); !r) return r;
      // Found by its name too, from a fresh search and after every other member.
      const auto found = v.Find(it.key());
      if (!found || !Same(found->ToJson(), *it)) return fail("member " + it.key() + " not found by its name");
      ++it;
    }
    if (it != j.end()) return fail("fewer members");
    if (v.Find("no such member")) return fail("a missing member found");
  }
  if (!v.is_object() && v.items().begin() != v.items().end()) return fail("members of a non-object");
  return Same(v.ToJson(), j, where);
}

const std::vector<std::string>& PlainDocuments() {
  static const std::vector<std::string> cases = {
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
  return cases;
}

TEST(JsonReader, TakesPlainDocumentsAndReadsThemAsTheGeneralParserDoes) {
  for (const auto& text : PlainDocuments()) {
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
    JsonTape tape;
    EXPECT_FALSE(tape.Read(c.text));
    // ParseJson still answers as the general parser does.
    const auto parsed = ParseJson(c.text);
    ASSERT_EQ(static_cast<bool>(parsed), c.valid) << (parsed ? parsed->dump() : parsed.error);
    if (c.valid) {
      EXPECT_TRUE(Same(*parsed, Json::parse(c.text)));
    }
  }
}

TEST(JsonTape, AnswersEveryValueAsTheTreeOfTheSameTextDoes) {
  std::vector<std::string> cases = PlainDocuments();
  // Names with escapes, found by their unescaped text; an escaped value beside plain ones.
  cases.push_back(R"({"a\"b":1,"c\/d":[true,null,"e\nf"],"plain":"g"})");
  cases.push_back(R"({"k1":{"x":[{"y":-1.5e-3}]},"k2":[[],{},""],"k3":18446744073709551615,"k4":-9223372036854775808})");
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    JsonTape tape;
    ASSERT_TRUE(tape.Read(text));
    EXPECT_TRUE(SameAsTree(tape.Root(), Json::parse(text)));
  }
}

TEST(JsonTape, AMemberSearchTriesWhereTheLastOneStoppedThenFromTheFirst) {
  JsonTape tape;
  ASSERT_TRUE(tape.Read(R"({"a":1,"b":{"a":9},"c":3,"d":4})"));
  JsonTapeValue::Members members(tape.Root());
  const auto value = [&](const char* name) -> int {
    const auto found = members.Find(name);
    return found && found->is_number_unsigned() ? static_cast<int>(found->Unsigned()) : -1;
  };
  // In the written order, out of it, again, and names that are not members (the nested "a" is not
  // the object's own).
  EXPECT_EQ(value("a"), 1);
  EXPECT_EQ(value("c"), 3);
  EXPECT_EQ(value("a"), 1);
  EXPECT_EQ(value("d"), 4);
  EXPECT_EQ(value("d"), 4);
  EXPECT_EQ(value("x"), -1);
  const auto b = members.Find("b");
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->is_object());
  EXPECT_EQ(value("c"), 3);
  ASSERT_TRUE(tape.Read("[1]"));
  EXPECT_FALSE(tape.Root().Find("a")) << "an array has no members";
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
    JsonTape tape;
    ASSERT_TRUE(tape.Read(text));
    ASSERT_TRUE(SameAsTree(tape.Root(), general));
    ++documents;
  }
  EXPECT_GT(documents, 100);
}

}  // namespace
}  // namespace Platform

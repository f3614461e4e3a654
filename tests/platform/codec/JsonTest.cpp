/*
 * Covers parsing, dumping, float conversion and typed field reads of the JSON layer. Bad input is
 * expected to come back as a failed result or a false return rather than an exception. Expected
 * texts are compared exactly, so member order, number format and indentation are part of what is
 * fixed here.
 */
#include "platform/codec/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

TEST(Json, ParseKeepsMemberOrderAndLargeIntegers) {
  auto r = ParseJson(R"({"Id":1,"version":"2.41.7","b":637000000000000001,"a":[1,2,{"z":null,"y":true}]})");
  ASSERT_TRUE(r) << r.error;
  // The value is odd and above 2^53, so a detour through double would lose its last digit.
  EXPECT_EQ((*r)["b"].get<std::int64_t>(), 637000000000000001);
  // The members are not in alphabetical order, so a container that sorts names would fail this
  // comparison.
  EXPECT_EQ(*DumpJson(*r), R"({"Id":1,"version":"2.41.7","b":637000000000000001,"a":[1,2,{"z":null,"y":true}]})");
}

TEST(Json, ParseErrorsNamePositionAndNeverThrow) {
  struct Case {
    std::string text;
    const char* where;  // part of the message that locates the fault
  };
  // Columns count from 1, in bytes. Input that ends early is reported one past its end: "{" gives
  // column 2, and 100000 brackets give byte 100001. In the UTF-8 case the lead byte is at column
  // 7, and the fault is at 8, where a continuation byte should follow.
  const Case cases[] = {
      {"", "line 1, column 1"},
      {"{", "line 1, column 2"},
      {"[1,]", "line 1, column 4"},
      {"{\"a\":\n  tru}", "line 2, column 6"},
      {"{\"a\":1} x", "line 1, column 9"},
      {"{\"a\":\"\xC3\x28\"}", "line 1, column 8"},
      {"{'a':1}", "line 1, column 2"},
      {std::string(100000, '['), "byte 100001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    auto r = ParseJson(c.text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error.rfind("JSON parse error", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.where), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("(byte "), std::string::npos) << r.error;
    // The quoted input is escaped, so the message itself is printable ASCII.
    for (char ch : r.error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << r.error;
  }
}

TEST(Json, DumpRefusesInvalidUtf8InsteadOfThrowing) {
  // The byte 0xFF can't occur in valid UTF-8.
  Json value = {{"name", std::string("ab\xFF")}};
  auto r = DumpJson(value);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find("UTF-8"), std::string::npos) << r.error;
  EXPECT_EQ(*DumpJson(Json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
}

TEST(Json, FloatsAreWrittenByTheirShortestText) {
  // Widening 0.1f directly to double would print 0.10000000149011612. 16777217 is 2^24 + 1, which
  // a float can't hold, so the literal is already 16777216.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},
      {0.27f, "0.27"},
      {1.0f, "1.0"},
      {-2.5f, "-2.5"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {16777217.0f, "16777216.0"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Json(JsonFloat(value)).dump(), text) << text;
    EXPECT_EQ(static_cast<float>(JsonFloat(value)), value) << text;  // reads back to the same float
  }
  // JSON has no NaN, so it is replaced by zero.
  EXPECT_EQ(JsonFloat(std::numeric_limits<float>::quiet_NaN()), 0.0);
}

TEST(Json, ReadFieldTakesOnlyPresentMatchingInRangeValues) {
  const Json object = *ParseJson(R"({"i":7,"neg":-3,"big":2147483648,"tick":637000000000000000,"huge":18446744073709551615,
      "f":1.5,"ffar":1e300,"s":"text","b":true,"nul":null})");
  struct Case {
    const char* key;
    bool asInt32, asInt64, asUint32, asFloat, asString, asBool;
  };
  // The numbers sit at type limits: "big" is 2^31, one too many for int32 but fine for uint32, and
  // "huge" is 2^64 - 1, too large for int64. Float accepts integers at the cost of precision, but
  // refuses 1e300 as out of its range.
  const Case cases[] = {
      {"i", true, true, true, true, false, false},           {"neg", true, true, false, true, false, false},
      {"big", false, true, true, true, false, false},        {"tick", false, true, false, true, false, false},
      {"huge", false, false, false, true, false, false},     {"f", false, false, false, true, false, false},
      {"ffar", false, false, false, false, false, false},    {"s", false, false, false, false, true, false},
      {"b", false, false, false, false, false, true},        {"nul", false, false, false, false, false, false},
      {"missing", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // 42 is in none of the fields, so a value that is still 42 shows that a refused read wrote
    // nothing.
    std::int32_t i32 = 42;
    std::int64_t i64 = 42;
    std::uint32_t u32 = 42;
    float f = 42;
    std::string s = "default";
    bool b = false;
    EXPECT_EQ(ReadField(object, c.key, i32), c.asInt32);
    EXPECT_EQ(ReadField(object, c.key, i64), c.asInt64);
    EXPECT_EQ(ReadField(object, c.key, u32), c.asUint32);
    EXPECT_EQ(ReadField(object, c.key, f), c.asFloat);
    EXPECT_EQ(ReadField(object, c.key, s), c.asString);
    EXPECT_EQ(ReadField(object, c.key, b), c.asBool);
    // A refused read leaves the default untouched.
    EXPECT_TRUE(c.asInt32 || i32 == 42);
    EXPECT_TRUE(c.asInt64 || i64 == 42);
    EXPECT_TRUE(c.asString || s == "default");
  }
  std::int64_t tick = 0;
  ASSERT_TRUE(ReadField(object, "tick", tick));
  EXPECT_EQ(tick, 637000000000000000);
  std::int32_t neg = 0;
  ASSERT_TRUE(ReadField(object, "neg", neg));
  EXPECT_EQ(neg, -3);
  std::int32_t fromArray = 5;
  // A value that isn't an object is refused like a missing field, and the target keeps its 5.
  EXPECT_FALSE(ReadField(Json::array({1, 2}), "i", fromArray));
  EXPECT_EQ(fromArray, 5);
}

}  // namespace
}  // namespace Platform

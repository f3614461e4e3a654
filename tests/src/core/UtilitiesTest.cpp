/*
 * Checks the text formats for amounts, timers and rewards, then CSV reading, gzip packing, list
 * helpers, stepped random ranges and access to tagged fields, by comparing direct calls with fixed
 * results. The text functions read two static hooks, a localizer and a set of reward services, so
 * a test that installs one has to clear it again or later tests would see other texts. The random
 * helpers share one global generator, which is seeded where draws are made. Where a log message is
 * expected, the capture is created before the call that writes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/GZip.h"
#include "core/ListExtender.h"
#include "core/ReflectionUtils.h"
#include "core/StringUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using Corvanta::Core::Extensions::ListExtender;
using Corvanta::Core::Utils::CStringUtils;
using Corvanta::Core::Utils::CsvReader;
using Corvanta::Core::Utils::CsvValue;
using Corvanta::Core::Utils::GZip;
using Tillbrook::Utils::Decimal;
using Tillbrook::Utils::StringUtils;
using Tillbrook::Utils::TimeSpan;

namespace {

// Localized templates of the tests: the key and its placeholders made visible.
struct Localization {
  // Installs the templates for as long as the object lives, so a test needs only one local
  // variable.
  Localization() {
    CStringUtils::SetLocalizer([](const std::string& id) -> std::string {
      if (id == "time_d_h") return "{0}d {1}h";
      if (id == "time_h_min") return "{0}h {1}m";
      if (id == "time_d") return "{0}d ";
      if (id == "time_h") return "{0}h ";
      if (id == "time_min") return "{0}m ";
      // The short minute template ends in "mi" and not "m", so an expected text shows which of the
      // two was used.
      if (id == "time_min_short") return "{0}mi ";
      if (id == "time_s") return "{0}s ";
      if (id == "no_ads_forever") return "No ads forever";
      // Other ids get an empty string. The number separators are among them, and amounts then keep
      // the English form, as the "12,000" in the reward test shows.
      return {};
    });
  }
  // The hooks are cleared here so that this also happens when a failed ASSERT leaves the test
  // early. The reward services are reset too, although the constructor does not set them.
  ~Localization() {
    CStringUtils::SetLocalizer(nullptr);
    StringUtils::SetRewardTextServices({});
  }
};

// The parse result is dereferenced without a check, so pass only text that is a valid decimal.
Decimal D(const char* text) { return *Decimal::Parse(text); }

}  // namespace

// Amounts are written with the separators of the language shown, as its table gives them.
TEST(StringUtils, AmountsTakeTheSeparatorsOfTheLanguage) {
  // The two separators of a language, followed by the texts expected for the same five amounts.
  struct Case {
    const char* group;
    const char* decimal;
    const char* big;
    const char* fraction;
    const char* price;
    const char* kilo;
  };
  const Case cases[] = {{",", ".", "1,234,567", "1,234.57", "4.99 USD", "1.5k"},
                        {".", ",", "1.234.567", "1.234,57", "4,99 USD", "1,5k"},
                        {"\u00a0", ",", "1\u00a0234\u00a0567", "1\u00a0234,57", "4,99 USD", "1,5k"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    // The localizer refers to the current case, so it is valid only inside the loop. It is
    // replaced in each round and cleared right after the last one.
    CStringUtils::SetLocalizer([&c](const std::string& id) -> std::string {
      if (id == "number_group_separator") return c.group;
      if (id == "number_decimal_separator") return c.decimal;
      return {};
    });
    EXPECT_EQ(StringUtils::ConvertToMoneyFormat(int64_t{1'234'567}), c.big);
    EXPECT_EQ(StringUtils::ConvertToMoneyFormat(1234.567f), c.fraction);
    EXPECT_EQ(StringUtils::ConvertToPriceFormat(D("4.99"), "USD"), c.price);
    EXPECT_EQ(StringUtils::KiloFormat(1500), c.kilo);
    EXPECT_EQ(StringUtils::ConvertToMoneyFormat(int64_t{999}), "999") << "no separator to take";
  }
  CStringUtils::SetLocalizer(nullptr);
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(int64_t{1'234'567}), "1,234,567") << "nothing localizes: the English forms";
}

TEST(StringUtils, MoneyFormats) {
  // Decimals that come out as zero are not written: a whole number has no ".00", and -1234.5 ends
  // in ".5".
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(1234567.0f), "1,234,567");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(1234.567f), "1,234.57");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(0.0f), "0");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(0.125f), "0.13");  // half away from zero on the decimal text
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(-1234.5f), "-1,234.5");
  // Rounding to two decimals carries into the whole part: 999.999 becomes 1000.00, which then
  // needs a group separator.
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(999.999f), "1,000");
  // The flag puts a space between the icon and the number.
  EXPECT_EQ(StringUtils::ConvertToMoneyFormatWithIconForTextMeshFont(2500, true), "<sprite=0> 2,500");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormatWithIconForTextMeshFont(2500, false), "<sprite=0>2,500");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormatWithIconForRasterFont(2500, true), "% 2,500");
  EXPECT_EQ(StringUtils::ConvertToPriceFormat(D("4.99"), "USD"), "4.99 USD");
}

TEST(StringUtils, IntegerMoneyIsExactAboveTwoToTheTwentyFour) {
  // A float has 24 significant bits, so 16,777,217 would turn into 16,777,216 on the way through
  // one. The integer overloads must not convert to float.
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(int64_t{16'777'217}), "16,777,217");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(int32_t{2'147'483'647}), "2,147,483,647");
  EXPECT_EQ(StringUtils::ConvertToMoneyFormat(int64_t{-1000}), "-1,000");
  // The same text as the float form where the float is exact.
  for (int32_t v : {0, 7, 999, 1000, 65'536, 16'777'216})
    EXPECT_EQ(StringUtils::ConvertToMoneyFormat(v), StringUtils::ConvertToMoneyFormat(static_cast<float>(v))) << v;
}

// The thousands are rounded to two decimals and trailing zeros dropped: 1234 gives 1.23k, and 1999
// gives 2.00, written as 2k. The integer form has no step for millions, and negative values are
// not shortened.
TEST(StringUtils, KiloForms) {
  const struct {
    int32_t n;
    const char* text;
  } ints[] = {{999, "999"}, {1000, "1k"}, {1500, "1.5k"}, {1234, "1.23k"}, {1999, "2k"}, {2'500'000, "2500k"}, {-5000, "-5000"}};
  for (const auto& c : ints) EXPECT_EQ(StringUtils::KiloFormat(c.n), c.text) << c.n;
  // The second argument limits the length: the seven digits of 1234567 exceed 5 and are shortened,
  // while the five digits of 12345 fit and are only grouped. 999 is over its limit of 2 but has no
  // thousands to shorten.
  EXPECT_EQ(StringUtils::KiloFormat(D("1234567"), 5), "1.23M");
  EXPECT_EQ(StringUtils::KiloFormat(D("12345"), 5), "12,345");
  EXPECT_EQ(StringUtils::KiloFormat(D("999"), 2), "999");
  EXPECT_EQ(StringUtils::KiloFormat(D("12.50"), 4), "12.50");  // the scale counts in the length
  // Close to the target the exact number is shown, because 1.995 does not fit into two decimals
  // and the shortened text would hide the last missing units.
  EXPECT_EQ(StringUtils::AccurateNearEndKiloFormat(1995, 2000), "1995");
  EXPECT_EQ(StringUtils::AccurateNearEndKiloFormat(1500, 2000), "1.5k");
}

TEST(StringUtils, TimerForms) {
  Localization loc;
  // More than a day shows days and hours, and the 30 minutes are dropped. Below that, 5 h 7 min
  // uses the hour and minute template, while exactly 4 h and less use the clock form, without an
  // hour part below one hour.
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromParts(0, 26, 30, 0)), "1d 2h");
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromParts(0, 5, 7, 0)), "5h 07m");
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromParts(0, 2, 3, 4)), "02:03:04");
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromHours(4)), "04:00:00");
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromParts(0, 0, 59, 59)), "59:59");
  // Parts that are zero are left out, so 1 h 0 min 5 s reads "01:05". An empty span still shows
  // one "00".
  EXPECT_EQ(StringUtils::HhmmssTimeFormat(TimeSpan::FromParts(0, 1, 0, 5)), "01:05");
  EXPECT_EQ(StringUtils::HhmmssTimeFormat(TimeSpan{}), "00");
  // This form has no seconds, so a span under one minute gives an empty text.
  EXPECT_EQ(StringUtils::BuffTimeFormat(TimeSpan::FromSeconds(45)), "");
  EXPECT_EQ(StringUtils::BuffTimeFormat(TimeSpan::FromParts(1, 2, 3, 4)), "1d 2h 3m");
  EXPECT_EQ(StringUtils::BoosterTimeFormat(TimeSpan::FromParts(0, 0, 3, 4)), "3mi 4s");
  // A span beyond the tick range (a damaged save's time) saturates: the text is the longest span's,
  // never an overflow.
  EXPECT_EQ(TimeSpan::FromSeconds(930'000'000'000).ticks, INT64_MAX);
  EXPECT_EQ(TimeSpan::FromSeconds(-930'000'000'000).ticks, INT64_MIN);
  EXPECT_EQ(TimeSpan::FromParts(INT64_MAX / 2, 1, 0, 0).ticks, INT64_MAX);
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromSeconds(930'000'000'000)),
            StringUtils::TitleTimeFormat(TimeSpan{INT64_MAX}));
}

// Until the localization module puts its lookup in place, the forms still write their amounts.
TEST(StringUtils, WithoutALocalizerTheTimeFormsAndTimedPrizesUseTheGamesOwnTexts) {
  // The built-in texts can be seen only while no localizer is set, so a hook left behind by an
  // earlier test stops this one here.
  ASSERT_FALSE(CStringUtils::HasLocalizer());
  EXPECT_EQ(StringUtils::GetRewardText(12, 90, "", true), "1h 30m");
  EXPECT_EQ(StringUtils::GetRewardText(14, 10, "", true), "10m");
  EXPECT_EQ(StringUtils::GetRewardText(21, 1, "", true), "No ads forever");
  EXPECT_EQ(StringUtils::BuffTimeFormat(TimeSpan::FromParts(1, 2, 3, 4)), "1d 2h 3m");
  // The built-in minute text is "m", unlike the "mi" of the test templates, so this line also
  // proves that no localizer was involved.
  EXPECT_EQ(StringUtils::BoosterTimeFormat(TimeSpan::FromParts(0, 0, 3, 4)), "3m 4s");
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromParts(0, 26, 30, 0)), "1d 2h");
  EXPECT_EQ(StringUtils::TitleTimeFormat(TimeSpan::FromParts(0, 5, 7, 0)), "5h 07m");
}

TEST(StringUtils, RewardTexts) {
  Localization loc;
  // The first argument selects the form of the text, and the flag decides whether a plain count
  // gets its "x".
  EXPECT_EQ(StringUtils::GetRewardText(1, 3, "", true), "x3");
  EXPECT_EQ(StringUtils::GetRewardText(1, 3, "", false), "3");
  EXPECT_EQ(StringUtils::GetRewardText(18, 5, "", true), "");
  EXPECT_EQ(StringUtils::GetRewardText(21, 1, "", true), "No ads forever");
  EXPECT_EQ(StringUtils::GetRewardText(12, 90, "", true), "1h 30m");
  // For this kind a count of zero gives no text at all, and other counts are written without the
  // "x" even when the flag is set.
  EXPECT_EQ(StringUtils::GetRewardText(10, 0, "", true), "");
  EXPECT_EQ(StringUtils::GetRewardText(10, 4, "", true), "4");
  EXPECT_EQ(StringUtils::GetRewardText(4, 12'000, "", true), "12,000");
  Tillbrook::Utils::RewardTextServices services;
  // Doubling makes it visible in the expected text whether an amount went through this service:
  // 12,000 turns into 24,000.
  services.coinReward = [](int32_t c) { return c * 2; };
  services.isAlbumEventActive = [] { return false; };
  // Packs 0 to 2 are worth 100, 200 and 300; any other id has no value, which stands for an
  // unknown pack.
  services.packGoldEquivalent = [](int32_t id) -> std::optional<int32_t> {
    if (id < 0 || id > 2) return std::nullopt;
    return 100 * (id + 1);
  };
  StringUtils::SetRewardTextServices(services);
  EXPECT_EQ(StringUtils::GetRewardText(4, 12'000, "", true), "24,000");
  // An album pack outside its event becomes coins of its value.
  EXPECT_EQ(StringUtils::GetRewardText(22, 1, "2", true), "600");
  EXPECT_EQ(StringUtils::GetRewardText(22, 3, "1", true), "1,200") << "each pack at its value";
  // An unreadable pack key falls back to the count text.
  Platform::LogCapture log;
  // The key "pack7" is not a number, while "9" is one that has no value. Both end in the count
  // text, with or without the "x" as the flag says.
  EXPECT_EQ(StringUtils::GetRewardText(22, 1, "pack7", true), "x1");
  EXPECT_EQ(StringUtils::GetRewardText(22, 2, "9", false), "2");
  EXPECT_TRUE(log.Contains("album pack key 'pack7'"));
  services.isAlbumEventActive = [] { return true; };
  StringUtils::SetRewardTextServices(services);
  // While the event runs the pack is given as a pack, so its count is shown and not its value in
  // coins.
  EXPECT_EQ(StringUtils::GetRewardText(22, 1, "2", true), "x1");
}

TEST(CsvReader, QuotesLinesAndNumbers) {
  // The sample mixes CR LF, LF and CR line ends and holds a quoted comma, doubled quotes, an empty
  // line, a short row and a row with one cell too many.
  const std::string text = "name,count,ratio,note\r\n\"a,b\",12,1.5,\"say \"\"hi\"\"\"\n\nshort,7\rx,-3,2e2,1,extra";
  const auto rows = CsvReader::Read(text);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(std::get<std::string>(rows[0].at("name")), "a,b");
  // std::get throws when the cell holds another type, so these lines check the detected type as
  // well as the value.
  EXPECT_EQ(std::get<int32_t>(rows[0].at("count")), 12);
  EXPECT_FLOAT_EQ(std::get<float>(rows[0].at("ratio")), 1.5f);
  EXPECT_EQ(std::get<std::string>(rows[0].at("note")), "say \"\"hi");  // inner quotes stay, not collapsed
  // An empty line holds only the first column, as empty text.
  ASSERT_EQ(rows[1].size(), 1u);
  EXPECT_EQ(std::get<std::string>(rows[1].at("name")), "");
  // A short row lacks its last columns; cells beyond the header are dropped.
  EXPECT_EQ(rows[2].size(), 2u);
  EXPECT_EQ(std::get<int32_t>(rows[2].at("count")), 7);
  EXPECT_EQ(rows[3].size(), 4u);
  EXPECT_EQ(std::get<int32_t>(rows[3].at("count")), -3);
  EXPECT_FLOAT_EQ(std::get<float>(rows[3].at("ratio")), 200.0f);
}

TEST(CsvReader, EdgeCases) {
  EXPECT_TRUE(CsvReader::Read("only,a,header").empty());
  EXPECT_TRUE(CsvReader::Read("").empty());
  // After the data row come an empty line ended by LF CR, another ended by CR, and the empty rest
  // of the text, which makes four rows.
  const auto rows = CsvReader::Read("a,a,b\n1,2, 3 \n\n\r\r");
  ASSERT_EQ(rows.size(), 4u);                        // LF CR counts as one line end
  EXPECT_EQ(std::get<int32_t>(rows[0].at("a")), 2);  // a later column of the same name wins
  EXPECT_EQ(std::get<int32_t>(rows[0].at("b")), 3);  // white space around a number is allowed
  // A comma is not a decimal sign here, so the cell stays text.
  EXPECT_EQ(std::get<std::string>(CsvReader::ParseCell("1,5")), "1,5");
  EXPECT_FLOAT_EQ(std::get<float>(CsvReader::ParseCell("99999999999")), 99999999999.0f);  // beyond 32 bits: a float
}

// The commas lie inside quotes and the whole line is one cell: 200,000 times two characters,
// without the outer quotes. A reader that recursed per character could run out of stack on it.
TEST(CsvReader, LongLineWithoutRecursion) {
  std::string header = "h";
  std::string line = "\"";
  for (int i = 0; i < 200'000; ++i) line += "x,";
  line += "\"";
  const auto rows = CsvReader::Read(header + "\n" + line);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<std::string>(rows[0].at("h")).size(), 400'000u);
}

TEST(GZip, RoundTripsAndRefusesGarbage) {
  for (const Platform::Bytes& data : {Platform::Bytes{}, Platform::Bytes{1, 2, 3, 0, 255}, Platform::Bytes(100'000, 42)}) {
    const auto packed = GZip::Zip(data);
    // A gzip stream has a header of at least 10 bytes and a trailer of 8, so even empty input
    // gives 18 bytes or more. The next two values are the format's magic bytes.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    auto unpacked = GZip::Unzip(packed);
    ASSERT_TRUE(unpacked.ok());
    EXPECT_EQ(*unpacked, data);
  }
  // Bad input is reported through the result, with an error text, and not by an exception.
  auto bad = GZip::Unzip(Platform::Bytes{'n', 'o', 't'});
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bad.error.empty());
}

TEST(ListExtender, DrawsAndEmptyLists) {
  Platform::Random::InitState(7);
  // An empty list has nothing to draw, so the element type's default value comes back: 0 for int
  // and null for a pointer. Shift does the same and leaves the list empty.
  EXPECT_EQ(ListExtender::GetRandomElement(std::vector<int>{}), 0);
  EXPECT_EQ(ListExtender::GetRandomElement(std::vector<std::shared_ptr<int>>{}), nullptr);
  std::vector<int> empty;
  EXPECT_EQ(ListExtender::Shift(empty), 0);
  EXPECT_TRUE(empty.empty());
  std::vector<int> three{1, 2, 3};
  // An index past the end gives the last element, while a valid one is used as it is.
  EXPECT_EQ(ListExtender::GetElementAtIndexOrLast(three, 7), 3);
  EXPECT_EQ(ListExtender::GetElementAtIndexOrLast(three, 1), 2);
  EXPECT_EQ(ListExtender::Shift(three), 1);
  EXPECT_EQ(three, (std::vector<int>{2, 3}));
  int found = -1;
  EXPECT_TRUE(ListExtender::TryFind(
      three, [](int v) { return v > 2; }, found));
  EXPECT_EQ(found, 3);
  // The start value of 5 shows that a failed search writes -1 and does not leave the variable
  // alone.
  int index = 5;
  EXPECT_FALSE(ListExtender::TryFindIndex(
      three, [](int v) { return v > 9; }, index));
  EXPECT_EQ(index, -1);
}

TEST(ListExtender, ShuffleIsFisherYatesFromTheBackOnTheGlobalGenerator) {
  Platform::Random::InitState(1234);
  std::vector<int> list{0, 1, 2, 3, 4, 5};
  ListExtender::Shuffle(list);
  // The same draws by hand.
  Platform::Random::InitState(1234);
  std::vector<int> expected{0, 1, 2, 3, 4, 5};
  for (int n = 6; n > 1;) {
    // The draw comes before n is reduced, so k can also be the last open slot and an element may
    // stay in place. Drawing after the decrement would give other numbers and another order for
    // the same seed.
    const int k = Platform::Random::Range(0, n);
    --n;
    std::swap(expected[static_cast<size_t>(k)], expected[static_cast<size_t>(n)]);
  }
  EXPECT_EQ(list, expected);
  // One element: no draw at all.
  Platform::Random::InitState(99);
  // Comparing the generator's state shows that a list of one uses up no random number, so such a
  // shuffle does not shift the draws that follow.
  const auto before = Platform::Random::Global().GetState();
  std::vector<int> one{5};
  ListExtender::Shuffle(one);
  const auto after = Platform::Random::Global().GetState();
  EXPECT_EQ(one, std::vector<int>{5});
  EXPECT_EQ(std::vector<uint32_t>(before.s, before.s + 4), std::vector<uint32_t>(after.s, after.s + 4));
}

TEST(IntRangeStepped, Draws) {
  Platform::Random::InitState(3);
  // With steps of 10 from 10 to 50, the flag decides whether 50 itself can be drawn. A step of
  // zero must not divide and gives the minimum each time.
  Tillbrook::Utils::IntRangeStepped exclusive(10, 50, 10, false), inclusive(10, 50, 10, true), zero(10, 50, 0, true);
  std::set<int> seenEx, seenIn;
  // With at most five possible values, 500 draws are ample to meet each one, so the sets can be
  // compared for equality.
  for (int i = 0; i < 500; ++i) {
    seenEx.insert(exclusive.GetRandomValue());
    seenIn.insert(inclusive.GetRandomValue());
    EXPECT_EQ(zero.GetRandomValue(), 10);
  }
  EXPECT_EQ(seenEx, (std::set<int>{10, 20, 30, 40}));
  EXPECT_EQ(seenIn, (std::set<int>{10, 20, 30, 40, 50}));
}

namespace {
// Offers two fields with tags and one without, so that lookups by tag can both succeed and fail.
class Tagged : public Tillbrook::Game::IReflectable {
 public:
  std::vector<Tillbrook::Game::TaggedField> ReflectedFields() override {
    using Tillbrook::Game::ReflectionTag;
    using Tillbrook::Game::TaggedField;
    // Each entry points straight at a member, so a write through it changes this object, and the
    // entries must not be used after the object is gone.
    return {TaggedField::Of("_bet", ReflectionTag("bet"), &bet_), TaggedField::Of("_name", ReflectionTag("name"), &name_),
            TaggedField::Of("_plain", std::nullopt, &plain_)};
  }
  int32_t bet_ = 1;
  std::string name_ = "n";
  int32_t plain_ = 0;
};
}  // namespace

TEST(ReflectionUtils, TaggedFieldsByName) {
  using Tillbrook::Game::ReflectionUtils;
  Tagged t;
  Platform::LogCapture log;
  ReflectionUtils::SetViaReflection(t, "bet", std::any(int32_t{3}));
  EXPECT_EQ(t.bet_, 3);
  EXPECT_EQ(ReflectionUtils::GetViaReflection<int32_t>(t, "bet"), 3);
  EXPECT_EQ(ReflectionUtils::GetViaReflection<std::string>(t, "name"), "n");
  ReflectionUtils::SetViaReflection(t, "missing", std::any(1));
  EXPECT_TRUE(log.Contains("No such fieldmissing"));
  // A missing tag is logged and gives the default value of the requested type, so the caller gets
  // 0 and no exception.
  EXPECT_EQ(ReflectionUtils::GetViaReflection<int32_t>(t, "gone"), 0);
  EXPECT_TRUE(log.Contains("No such field gone"));
  // The field exists but holds an int32_t. Asking for a bool does not convert the 3 to true; it
  // logs the mismatch and returns false.
  EXPECT_FALSE(ReflectionUtils::GetViaReflection<bool>(t, "bet"));
  EXPECT_TRUE(log.Contains("Field bet isn't Boolean type "));
  // The search goes by tag and not by field name, and this field has no tag, so its own name finds
  // nothing.
  EXPECT_FALSE(ReflectionUtils::GetFieldWithTag(t, "_plain").has_value());
}

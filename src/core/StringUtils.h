#pragma once
// The forms in which screens write amounts, prices, counters, timers and reward amounts. Numbers
// have at most two decimals rounded half away from zero with trailing zeros dropped, and are written
// with the separators of the language shown (the table's "number_group_separator" and
// "number_decimal_separator": "1,234.5" in English, "1.234,5" in German, "1 234,5" in Russian).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvanta::Core::Utils {

class CStringUtils {
 public:
  // The text of a localization key in the current language; the key itself for a key without any
  // text, empty while nothing localizes.
  static std::string Localize(const std::string& id);
  // The text of a key, empty for a key without any text: for callers with a text of their own to
  // show then (Localize shows the key itself).
  static std::string Find(const std::string& id);
  // The localization module puts its lookup in place (empty for a key without any text); nullptr
  // takes it away.
  static void SetLocalizer(std::function<std::string(const std::string&)> localizer);
  static bool HasLocalizer();
  // The text of a key that counts something, in the form that `count` takes in the current
  // language (its forms are split by '|'); the key itself for a key without any text.
  static std::string LocalizeCount(const std::string& id, int64_t count);
  static void SetCountLocalizer(std::function<std::string(const std::string&, int64_t)> localizer);
  // Fills "{0}", "{1}", ... of a template.
  static std::string FormatTemplate(const std::string& text, const std::vector<std::string>& args);
};

}  // namespace Corvanta::Core::Utils

namespace Tillbrook::Utils {

// A decimal number that keeps its scale ("12.50" has scale 2), for prices.
struct Decimal {
  int64_t mantissa = 0;
  int32_t scale = 0;  // digits after the point, 0..18
  // Plain invariant text, trailing zeros of the scale included.
  std::string ToString() const;
  double ToDouble() const;
  static std::optional<Decimal> Parse(const std::string& text);
};

// A span of time in 100-ns ticks. Spans beyond the tick range (about 29,000 years, a time no
// clock gives but a damaged save may) saturate at its ends instead of overflowing.
struct TimeSpan {
  int64_t ticks = 0;
  static TimeSpan FromSeconds(int64_t s) { return {Scaled(s, 10'000'000)}; }
  static TimeSpan FromMinutes(int64_t m) { return {Scaled(Scaled(m, 60), 10'000'000)}; }
  static TimeSpan FromHours(int64_t h) { return {Scaled(Scaled(h, 3600), 10'000'000)}; }
  static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds) {
    const int64_t h = Added(Scaled(days, 24), hours);
    const int64_t m = Added(Scaled(h, 60), minutes);
    return FromSeconds(Added(Scaled(m, 60), seconds));
  }
  static int64_t Scaled(int64_t value, int64_t factor) {
    int64_t out = 0;
    if (!__builtin_mul_overflow(value, factor, &out)) return out;
    return value < 0 ? INT64_MIN : INT64_MAX;
  }
  static int64_t Added(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return a < 0 ? INT64_MIN : INT64_MAX;
  }
  int64_t Days() const { return ticks / 864'000'000'000LL; }
  int64_t Hours() const { return (ticks / 36'000'000'000LL) % 24; }
  int64_t Minutes() const { return (ticks / 600'000'000LL) % 60; }
  int64_t Seconds() const { return (ticks / 10'000'000LL) % 60; }
  double TotalHours() const { return static_cast<double>(ticks) / 36'000'000'000.0; }
  double TotalDays() const { return static_cast<double>(ticks) / 864'000'000'000.0; }
};

// What the reward text needs of the collection and coin-price modules; each is optional.
struct RewardTextServices {
  std::function<bool()> isAlbumEventActive;
  // The coin value of an album pack, or nothing for an id that is not valid.
  std::function<std::optional<int32_t>(int32_t packId)> packGoldEquivalent;
  std::function<int32_t(int32_t coins)> coinReward;
};

class StringUtils {
 public:
  static std::string Localize(const std::string& id) { return Corvanta::Core::Utils::CStringUtils::Localize(id); }

  // "#,##0.##" of a float (single precision, so not every amount above 16,777,216 is exact).
  static std::string ConvertToMoneyFormat(float value);
  // The exact form for integer amounts (the same text as the float form up to 16,777,216).
  static std::string ConvertToMoneyFormat(int64_t value);
  static std::string ConvertToMoneyFormat(int32_t value) { return ConvertToMoneyFormat(static_cast<int64_t>(value)); }
  static std::string ConvertToMoneyFormatWithIconForTextMeshFont(int32_t value, bool space);
  static std::string ConvertToMoneyFormatWithIconForRasterFont(int32_t value, bool space);
  // The price's value as money, one space, its currency text.
  static std::string ConvertToPriceFormat(const Decimal& value, const std::string& currencyString);

  // An amount written the invariant way ("1,234.5") with the separators of the language shown.
  static std::string WithLanguageSeparators(const std::string& invariant);

  static std::string KiloFormat(int32_t number);
  static std::string KiloFormat(const Decimal& number, int32_t maxLength);
  static std::string AccurateNearEndKiloFormat(int32_t number, int32_t total);

  static std::string TitleTimeFormat(const TimeSpan& span);
  static std::string BuffTimeFormat(const TimeSpan& span);
  static std::string BoosterTimeFormat(const TimeSpan& span);
  static std::string HhmmssTimeFormat(const TimeSpan& span);

  // The amount text of one reward; an album pack whose key is not a valid pack id falls back to its
  // count text with a warning.
  static std::string GetRewardText(int32_t rewardType, int32_t count, const std::string& key, bool withPrefix);
  template <class TReward>
  static std::string GetRewardText(const TReward& data, bool withPrefix) {
    return GetRewardText(static_cast<int32_t>(data.RewardType), data.Count, data.Key, withPrefix);
  }
  static void SetRewardTextServices(RewardTextServices services);
  // The services in use (views read the album rule from here too).
  static const RewardTextServices& GetRewardTextServices();
};

}  // namespace Tillbrook::Utils

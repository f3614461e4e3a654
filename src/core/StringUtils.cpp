/*
 * Turns numbers, prices, time spans and rewards into the texts the player reads, and looks up
 * texts by key. The lookup goes through replaceable functions held in function-local statics, so
 * it depends on what was set before the call. Number formatting works on whole numbers: a value
 * becomes a numerator and a power of ten, FormatQuotient rounds it, and WithLanguageSeparators
 * puts in the language's separators last. GetRewardText sits on top and picks one of these forms
 * by reward type.
 */
#include "core/StringUtils.h"

#include <map>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/LocalizedText.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::Utils {
namespace {
// A function-local static is built on first use, so a localizer can be set even while other
// globals are still being initialized.
std::function<std::string(const std::string&)>& Localizer() {
  static std::function<std::string(const std::string&)> f;
  return f;
}
std::function<std::string(const std::string&, int64_t)>& CountLocalizer() {
  static std::function<std::string(const std::string&, int64_t)> f;
  return f;
}
bool& WarnedNoLocalizer() {
  static bool warned = false;
  return warned;
}
}  // namespace

std::string CStringUtils::Localize(const std::string& id) {
  auto& f = Localizer();
  if (!f) {
    if (!WarnedNoLocalizer()) {
      WarnedNoLocalizer() = true;
      Platform::Log::Warning("Localization:", "no localization in place yet; texts by key are empty");
    }
    return {};
  }
  std::string text = f(id);
  // A key without a text in any language shows as itself (the localizer logs it once).
  return text.empty() ? id : text;
}

// Hands back what the localizer gave, empty included, so a caller can tell a key without a text;
// Localize would return the key.
std::string CStringUtils::Find(const std::string& id) {
  auto& f = Localizer();
  return f ? f(id) : std::string();
}

void CStringUtils::SetLocalizer(std::function<std::string(const std::string&)> localizer) {
  Localizer() = std::move(localizer);
  // Lets the warning come once more if the localizer is later taken away by setting an empty
  // function.
  WarnedNoLocalizer() = false;
}

bool CStringUtils::HasLocalizer() { return static_cast<bool>(Localizer()); }

std::string CStringUtils::LocalizeCount(const std::string& id, int64_t count) {
  auto& f = CountLocalizer();
  // Without a count localizer the plain text of the key is used and the count has no effect.
  if (!f) return Localize(id);
  std::string text = f(id, count);
  return text.empty() ? id : text;
}

void CStringUtils::SetCountLocalizer(std::function<std::string(const std::string&, int64_t)> localizer) {
  CountLocalizer() = std::move(localizer);
}

// "{0}d {1}h" with "2" and "5" gives "2d 5h". A brace that doesn't form a number with an argument,
// such as "{x}", is copied as it stands. Arguments go straight to the output and aren't scanned
// again, so braces inside them stay.
std::string CStringUtils::FormatTemplate(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t j = i + 1;
      size_t n = 0;
      bool digits = false;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        n = n * 10 + static_cast<size_t>(text[j] - '0');
        ++j;
        digits = true;
      }
      if (digits && j < text.size() && text[j] == '}' && n < args.size()) {
        out += args[n];
        // Leaves i on the closing brace; the loop's own step moves past it.
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace Corvanta::Core::Utils

namespace Tillbrook::Utils {
namespace {

__extension__ typedef __int128 Int128;

using Corvanta::Core::Utils::CStringUtils;

std::string Group(std::string digits) {
  // digits: a plain run of decimal digits, no sign.
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes wherever a multiple of three digits is still to come: in 1234567 before the 2
    // (six left) and before the 5 (three left), giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Takes magnitudes only: a negative value would skip the loop and give an empty text, so callers
// remove the sign first and add it back with Signed. Digits come out lowest first and are then
// read backwards. The buffer is ample for the 39 digits of the largest Int128.
std::string ToDigits(Int128 v) {
  if (v == 0) return "0";
  char buf[48];
  size_t n = 0;
  while (v > 0 && n < sizeof buf) {
    buf[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  std::string s;
  s.reserve(n);
  while (n > 0) s += buf[--n];
  return s;
}

std::string Signed(bool negative, const std::string& magnitude) {
  std::string out;
  out.reserve(magnitude.size() + 1);
  if (negative) out += '-';
  out += magnitude;
  return out;
}

// numerator / denominator rounded to two decimals, halves away from zero, as "0.##" (grouped when
// asked): the integer part, then up to two decimals without trailing zeros.
std::string FormatQuotient(Int128 numerator, Int128 denominator, bool grouped) {
  // Moves the sign to the numerator, so the test below needs to look at only one of the two.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const bool negative = numerator < 0;
  Int128 n = negative ? -numerator : numerator;
  // For 12345 / 1000 this is (2469000 + 1000) / 2000 = 1235 hundredths, shown as 12.35.
  Int128 hundredths = (n * 100 * 2 + denominator) / (denominator * 2);  // round half up on the magnitude
  const Int128 whole = hundredths / 100;
  int frac = static_cast<int>(hundredths % 100);
  std::string text = grouped ? Group(ToDigits(whole)) : ToDigits(whole);
  if (frac != 0) {
    text += '.';
    // The tens digit is written even when it is 0: 5 hundredths give ".05", while 50 give ".5".
    text += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) text += static_cast<char>('0' + frac % 10);
  }
  // A negative value that rounds to nothing, such as -1 / 1000, reads "0" and not "-0".
  return Signed(negative && hundredths != 0, text);
}

Int128 Pow10(int e) {
  Int128 p = 1;
  for (int i = 0; i < e; ++i) p *= 10;
  return p;
}

std::string TwoDigits(int64_t v) {
  // The magnitude is padded and the sign added afterwards, so -5 becomes "-05".
  const std::string digits = std::to_string(v < 0 ? -v : v);
  std::string s;
  if (digits.size() < 2) s += '0';
  s += digits;
  return Signed(v < 0, s);
}

std::string RTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// The time and reward forms in the language the game ships first, for as long as nothing localizes
// them: without them a timed prize reads as an empty text on its card and in every reward dialog.
// The day, hour and minute parts end in a space because the forms join them and trim the last.
const std::map<std::string, std::string>& OwnTexts() {
  static const std::map<std::string, std::string> texts = {{"time_d_h", "{0}d {1}h"},
                                                           {"time_h_min", "{0}h {1}m"},
                                                           {"time_d", "{0}d "},
                                                           {"time_h", "{0}h "},
                                                           {"time_min", "{0}m "},
                                                           {"time_min_short", "{0}m "},
                                                           {"time_s", "{0}s "},
                                                           {"no_ads_forever", "No ads forever"},
                                                           {"number_group_separator", ","},
                                                           {"number_decimal_separator", "."}};
  return texts;
}

std::string Localized(const char* key, const std::vector<std::string>& args = {}) {
  // Arguments are filled in after the text for the key is chosen, so a language may put {1} before
  // {0}.
  return CStringUtils::FormatTemplate(Corvanta::Core::Utils::LocalizeOr(key, OwnTexts()), args);
}

RewardTextServices& Services() {
  static RewardTextServices s;
  return s;
}

// The reward types of the economy, by their stored numbers.
enum RewardCode : int32_t {
  // The gaps matter: a code without a name here, such as 5 or 8, takes the default branch of
  // GetRewardText.
  freeLevels = 0,
  freeUndo = 1,
  freeWildCard = 2,
  freeExtraCards = 3,
  coins = 4,
  tournamentCurrency = 6,
  tournamentPoints = 7,
  goldenTicket = 9,
  boosterTornadoTime = 12,
  boosterTornadoAmount = 13,
  boosterWildCardsTime = 14,
  boosterWildCardsAmount = 15,
  boosterExtraCardsTime = 16,
  boosterExtraCardsAmount = 17,
  Cosmetic = 18,
  NoAds = 21,
  AlbumPack = 22,
};

}  // namespace

// The value is mantissa / 10^scale, and trailing zeros are kept: 150 with scale 2 reads "1.50".
std::string Decimal::ToString() const {
  const bool negative = mantissa < 0;
  // Widened before the sign is dropped, because the magnitude of the smallest int64_t doesn't fit
  // in an int64_t.
  std::string digits = ToDigits(negative ? -static_cast<Int128>(mantissa) : static_cast<Int128>(mantissa));
  if (scale > 0) {
    const size_t s = static_cast<size_t>(scale);
    // Pads so that at least one digit stands before the point: 5 with scale 3 becomes "0005" and
    // then "0.005".
    if (digits.size() <= s) digits = std::string(s - digits.size() + 1, '0') + digits;
    digits = digits.substr(0, digits.size() - s) + "." + digits.substr(digits.size() - s);
  }
  return Signed(negative, digits);
}

double Decimal::ToDouble() const { return static_cast<double>(mantissa) / static_cast<double>(Pow10(scale)); }

// Accepts an optional sign, digits and at most one point; spaces, exponents and group separators
// are refused. "-12.50" gives mantissa -1250 and scale 2.
std::optional<Decimal> Decimal::Parse(const std::string& text) {
  Decimal d;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool any = false, point = false;
  Int128 m = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    m = m * 10 + (c - '0');
    // Tested after each digit, so m stays far inside the range of Int128 however long the text is.
    if (m > INT64_MAX) return std::nullopt;
    if (point) ++d.scale;
    any = true;
  }
  // A text without a digit, such as "-" or ".", is no number. The limit of 18 decimals keeps
  // 10^scale within an int64_t.
  if (!any || d.scale > 18) return std::nullopt;
  d.mantissa = static_cast<int64_t>(negative ? -m : m);
  return d;
}

// Expects ',' between groups and '.' before the decimals. Both are exchanged in a single pass: for
// a language that swaps them, "1,234.5" becomes "1.234,5", whereas two replacements one after the
// other would mix them up.
std::string StringUtils::WithLanguageSeparators(const std::string& invariant) {
  if (invariant.find_first_of(",.") == std::string::npos) return invariant;
  const std::string group = Localized("number_group_separator");
  const std::string decimal = Localized("number_decimal_separator");
  if (group == "," && decimal == ".") return invariant;
  std::string out;
  out.reserve(invariant.size() + 4);
  for (char c : invariant) {
    if (c == ',')
      out += group;
    else if (c == '.')
      out += decimal;
    else
      out += c;
  }
  return out;
}

// Rounds the decimal digits a reader would see and not the binary value. The float nearest to
// 1.005 lies slightly below it, yet its shortest text is "1.005", so the result is 1.01.
std::string StringUtils::ConvertToMoneyFormat(float value) {
  if (!std::isfinite(value)) return "0";
  // The digits of the float's shortest text, rounded as decimal digits.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string text(buf, r.ptr);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t dot = text.find('.');
  std::string intPart = dot == std::string::npos ? text : text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
  Int128 n = 0;
  for (char c : intPart) n = n * 10 + (c - '0');
  // Reads the digits as one whole number: "12.5" becomes 125, divided below by 10^1.
  Int128 scaled = n;
  for (size_t i = 0; i < frac.size(); ++i) scaled = scaled * 10 + (frac[i] - '0');
  return WithLanguageSeparators(FormatQuotient(negative ? -scaled : scaled, Pow10(static_cast<int>(frac.size())), true));
}

std::string StringUtils::ConvertToMoneyFormat(int64_t value) {
  return WithLanguageSeparators(
      Signed(value < 0, Group(ToDigits(value < 0 ? -static_cast<Int128>(value) : static_cast<Int128>(value)))));
}

std::string StringUtils::ConvertToMoneyFormatWithIconForTextMeshFont(int32_t value, bool space) {
  return std::string(space ? "<sprite=0> " : "<sprite=0>") + ConvertToMoneyFormat(value);
}

std::string StringUtils::ConvertToMoneyFormatWithIconForRasterFont(int32_t value, bool space) {
  return std::string(space ? "% " : "%") + ConvertToMoneyFormat(value);
}

// The amount follows the money format, so trailing zeros drop: 5.00 with "USD" reads "5 USD".
std::string StringUtils::ConvertToPriceFormat(const Decimal& value, const std::string& currencyString) {
  return ConvertToMoneyFormat(static_cast<float>(value.ToDouble())) + " " + currencyString;
}

std::string StringUtils::KiloFormat(int32_t number) {
  // Negative numbers also leave here, unshortened. Above the limit 1250 gives "1.25k" and 1999
  // rounds to "2k".
  if (number <= 999) return std::to_string(number);
  return WithLanguageSeparators(FormatQuotient(number, 1000, false)) + "k";
}

std::string StringUtils::KiloFormat(const Decimal& number, int32_t maxLength) {
  const std::string plain = number.ToString();
  // The limit is compared with the length of the plain text, sign and point included. If that
  // fits, the number is shown in full in the money format.
  if (maxLength >= static_cast<int32_t>(plain.size())) return ConvertToMoneyFormat(static_cast<float>(number.ToDouble()));
  // One whole unit expressed in the mantissa's scale, so the limits are compared without dividing.
  // 1500.50 has mantissa 150050 and unit 100; it reaches 1000 * 100 and reads "1.5k".
  const Int128 unit = Pow10(number.scale);
  const Int128 m = number.mantissa;
  if (m >= 1'000'000 * unit) return FormatQuotient(m, 1'000'000 * unit, false) + "M";
  if (m >= 1'000 * unit) return FormatQuotient(m, 1'000 * unit, false) + "k";
  return plain;
}

std::string StringUtils::AccurateNearEndKiloFormat(int32_t number, int32_t total) {
  // Close to the goal rounding would hide the last steps: 1995 of 2000 stays "1995", while 1980 of
  // 2000 becomes "1.98k". The subtraction is done in 64 bits so that it can't overflow.
  if (static_cast<int64_t>(total) - number <= 9) return std::to_string(number);
  return KiloFormat(number);
}

std::string StringUtils::TitleTimeFormat(const TimeSpan& span) {
  // The form gets finer as time runs out. With the game's own texts 30 hours read "1d 6h", 5 hours
  // 7 minutes "5h 07m" and 2 hours "02:00:00". The comparisons are strict, so exactly 24 hours
  // still read "24h 00m".
  const double totalHours = span.TotalHours();
  if (totalHours > 24)
    return Localized("time_d_h", {std::to_string(static_cast<int64_t>(span.TotalDays())), std::to_string(span.Hours())});
  if (totalHours > 4)
    return Localized("time_h_min", {std::to_string(static_cast<int64_t>(totalHours)), TwoDigits(span.Minutes())});
  if (totalHours > 1)
    return TwoDigits(static_cast<int64_t>(totalHours)) + ":" + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
  return TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

// Parts that are zero are left out: 90 minutes read "1h 30m". A span under a minute gives an empty
// text.
std::string StringUtils::BuffTimeFormat(const TimeSpan& span) {
  std::string out;
  if (span.Days() > 0) out += Localized("time_d", {std::to_string(span.Days())});
  if (span.Hours() > 0) out += Localized("time_h", {std::to_string(span.Hours())});
  if (span.Minutes() > 0) out += Localized("time_min", {std::to_string(span.Minutes())});
  return RTrim(out);
}

// Like BuffTimeFormat but with seconds, so 65 seconds read "1m 5s"; a span of zero gives an empty
// text.
std::string StringUtils::BoosterTimeFormat(const TimeSpan& span) {
  std::string out;
  if (span.Days() > 0) out += Localized("time_d", {std::to_string(span.Days())});
  if (span.Hours() > 0) out += Localized("time_h", {std::to_string(span.Hours())});
  if (span.Minutes() > 0) out += Localized("time_min_short", {std::to_string(span.Minutes())});
  if (span.Seconds() > 0) out += Localized("time_s", {std::to_string(span.Seconds())});
  return RTrim(out);
}

std::string StringUtils::HhmmssTimeFormat(const TimeSpan& span) {
  std::string out;
  if (span.Hours() > 0) out += TwoDigits(span.Hours()) + ":";
  if (span.Minutes() > 0) out += TwoDigits(span.Minutes()) + ":";
  out += TwoDigits(span.Seconds());
  return out;
}

// Replaces the whole record. Single functions in it may be left empty, as GetRewardText tests each
// one before calling it.
void StringUtils::SetRewardTextServices(RewardTextServices services) { Services() = std::move(services); }
const RewardTextServices& StringUtils::GetRewardTextServices() { return Services(); }

std::string StringUtils::GetRewardText(int32_t rewardType, int32_t count, const std::string& key, bool withPrefix) {
  const auto& services = Services();
  // A missing isAlbumEventActive counts as no active event, so the pack is then valued in coins.
  // While the event runs, the pack keeps its type and shows its count.
  if (rewardType == AlbumPack && !(services.isAlbumEventActive && services.isAlbumEventActive())) {
    int32_t packId = 0;
    const auto r = std::from_chars(key.data(), key.data() + key.size(), packId);
    std::optional<int32_t> gold;
    // The whole key has to be a number: "12" is looked up, "12a" is not.
    if (r.ec == std::errc() && r.ptr == key.data() + key.size() && services.packGoldEquivalent)
      gold = services.packGoldEquivalent(packId);
    if (gold) {
      // Each pack is paid as its value.
      rewardType = coins;
      count = *gold * count;
    } else {
      Platform::Log::Warning("StringUtils:", "album pack key '" + key + "' has no coin value; its count is shown");
    }
  }
  // A converted pack goes on as coins: 3 packs worth 500 each arrive here as 1500 and pass through
  // coinReward like any other coin amount.
  switch (rewardType) {
    case freeLevels:
    case freeUndo:
    case freeWildCard:
    case freeExtraCards:
    case tournamentCurrency:
    case tournamentPoints:
    case goldenTicket:
    case boosterTornadoAmount:
    case boosterWildCardsAmount:
    case boosterExtraCardsAmount:
    case AlbumPack: return withPrefix ? "x" + std::to_string(count) : std::to_string(count);
    case coins: return ConvertToMoneyFormat(static_cast<int64_t>(services.coinReward ? services.coinReward(count) : count));
    case boosterTornadoTime:
    case boosterWildCardsTime:
    // For timed boosters the count is in minutes.
    case boosterExtraCardsTime: return BuffTimeFormat(TimeSpan::FromMinutes(count));
    case Cosmetic: return {};
    case NoAds: return Localized("no_ads_forever");
    // An unlisted type shows its bare count, or nothing when the count is below 1.
    default: return count < 1 ? std::string() : std::to_string(count);
  }
}

}  // namespace Tillbrook::Utils

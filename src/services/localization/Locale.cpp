/*
 * Maps the four languages to their names and numbers and back, and picks the plural form of a
 * counting text. CountForm takes its index from PluralForm and cuts that part out of the text, so
 * the forms in a text must stand in the order of the indexes returned here.
 */
#include "services/localization/Locale.h"

namespace Tillbrook::Game {

const char* LocaleName(Locale locale) {
  switch (locale) {
    case Locale::de: return "de";
    case Locale::fr: return "fr";
    case Locale::ru: return "ru";
    case Locale::en: break;
  }
  return "en";
}

std::optional<Locale> LocaleFromName(const std::string& name) {
  for (int32_t i = 0; i < kLocaleCount; ++i)
    if (name == LocaleName(static_cast<Locale>(i))) return static_cast<Locale>(i);
  return std::nullopt;
}

std::optional<Locale> LocaleFromNumber(int32_t number) {
  if (number < 0 || number >= kLocaleCount) return std::nullopt;
  return static_cast<Locale>(number);
}

int32_t PluralFormCount(Locale locale) { return locale == Locale::ru ? 3 : 2; }

int32_t PluralForm(Locale locale, int64_t count) {
  const int64_t n = count < 0 ? -count : count;
  switch (locale) {
    case Locale::fr: return n <= 1 ? 0 : 1;
    case Locale::ru:
      if (n % 10 == 1 && n % 100 != 11) return 0;
      // For 22 the last digit is 2 and the last two digits are 22, which gives form 1; 12 also
      // ends in 2 but lies within 12 to 14, so it goes on to form 2.
      if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return 1;
      return 2;
    case Locale::en:
    case Locale::de: break;
  }
  return n == 1 ? 0 : 1;
}

std::string CountForm(const std::string& text, Locale locale, int64_t count) {
  const int32_t wanted = PluralForm(locale, count);
  size_t begin = 0;
  for (int32_t form = 0;; ++form) {
    const size_t end = text.find('|', begin);
    if (form == wanted || end == std::string::npos) return text.substr(begin, end == std::string::npos ? end : end - begin);
    begin = end + 1;
  }
}

}  // namespace Tillbrook::Game

#pragma once
// The languages the game speaks. The numbers are what the preferences and the profile store; the
// names are the language keys of the text table.
#include <cstdint>
#include <optional>
#include <string>

namespace Tillbrook::Game {

enum class Locale { en = 0, de = 1, fr = 2, ru = 3 };

inline constexpr int32_t kLocaleCount = 4;

// "en", "de", "fr", "ru"; "en" for a number outside the four.
const char* LocaleName(Locale locale);
std::optional<Locale> LocaleFromName(const std::string& name);
std::optional<Locale> LocaleFromNumber(int32_t number);

// A text that counts something holds one form per plural class of its language, split by '|', in
// this order: English and German "one|other"; French "one|other", with 0 and 1 taking "one";
// Russian "one|few|many" (1, 21, 101 | 2-4, 22-24 | 0, 5-20, 25-30, 11-14).
int32_t PluralFormCount(Locale locale);
// The index of the form that `count` takes in `locale`.
int32_t PluralForm(Locale locale, int64_t count);
// The form of `text` that `count` takes; a text with fewer forms than its language has gives its
// last one, so a short translation never reads past its end.
std::string CountForm(const std::string& text, Locale locale, int64_t count);

}  // namespace Tillbrook::Game

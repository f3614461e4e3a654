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

}  // namespace Tillbrook::Game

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

}  // namespace Tillbrook::Game

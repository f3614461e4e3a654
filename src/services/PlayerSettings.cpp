/*
 * Reads and writes the sound and language settings straight through the preferences, keeping no
 * copy of its own. Both setters store and save before they announce, so a listener that reads the
 * setting back gets the new value.
 */
#include "services/PlayerSettings.h"

#include <algorithm>

#include "core/Preferences.h"

namespace Tillbrook::Game {

bool PlayerSettings::UnMute() const { return Preferences::GetInt(kUnMuteKey, 1) != 0; }

void PlayerSettings::Mute(bool unMute) {
  Preferences::SetInt(kUnMuteKey, unMute ? 1 : 0);
  Preferences::Save();
  onSoundChanged.Invoke(unMute);
}

std::string PlayerSettings::CurrentLocale() const {
  const std::string stored = Preferences::GetString(kLocaleKey, kDefaultLocale);
  // A stored code outside the supported list reads as the default: "it" gives "en".
  return IsSupportedLocale(stored) ? stored : kDefaultLocale;
}

bool PlayerSettings::SetLocale(const std::string& locale) {
  if (!IsSupportedLocale(locale)) return false;
  Preferences::SetString(kLocaleKey, locale);
  Preferences::Save();
  onLocaleChanged.Invoke(locale);
  return true;
}

const std::vector<std::string>& PlayerSettings::SupportedLocales() {
  static const std::vector<std::string> locales{"en", "de", "fr", "ru"};
  return locales;
}

bool PlayerSettings::IsSupportedLocale(const std::string& locale) {
  const auto& all = SupportedLocales();
  return std::find(all.begin(), all.end(), locale) != all.end();
}

}  // namespace Tillbrook::Game

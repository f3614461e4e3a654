/*
 * Picks the language at start-up, hands it to the localization manager and stores later changes.
 * The number saved in Preferences decides; without one, the system language does. StartNow
 * subscribes to language changes before it sets the first locale, and OnLangChange writes the
 * choice to Preferences and, once the data module is ready, to the profile. Without a manager,
 * setting a locale does nothing.
 */
#include "services/localization/LMLocalizationManager.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "services/localization/LocalizationManager.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kLMLocalizationManagerArea = "LMLocalizationManager";
namespace Keys = Corvanta::Core::Utils::Constants::PreferenceKeys;

std::function<std::string()>& SystemLanguageSource() {
  static std::function<std::string()> source;
  return source;
}

// "de_DE.UTF-8" -> "de"; "C" and "POSIX" name no language.
std::string LanguageCode(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return code == "c" || code == "posix" ? std::string() : code;
}
}  // namespace

const std::vector<std::pair<std::string, Locale>>& LMLocalizationManager::SystemLanguages() {
  static const std::vector<std::pair<std::string, Locale>> table{
      {"English", Locale::en}, {"German", Locale::de}, {"French", Locale::fr}, {"Russian", Locale::ru}};
  return table;
}

std::string LMLocalizationManager::DeviceSystemLanguage() {
  if (auto& source = SystemLanguageSource()) return source();
  std::string code;
  // The first variable that is not empty decides, even when it names no language: LC_ALL=C with
  // LANG=de_DE.UTF-8 gives English, not German.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) {
      code = LanguageCode(value);
      break;
    }
  }
  if (code.empty() || code == "en") return "English";
  if (code == "de") return "German";
  if (code == "fr") return "French";
  if (code == "ru") return "Russian";
  // A code outside the table, such as "es", matches no name in AutoSelectLocale, which then keeps
  // English.
  return code;
}

void LMLocalizationManager::SetSystemLanguageSource(std::function<std::string()> source) {
  SystemLanguageSource() = std::move(source);
}

// Serves as a fingerprint of the supported languages: an added, removed or renumbered entry
// changes the text that TryChangeLocaleOnNewLocaleAdded compares with the stored one.
std::string LMLocalizationManager::SystemLanguagesJson() {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [name, locale] : SystemLanguages()) j[name] = static_cast<int32_t>(locale);
  return j.dump();
}

void LMLocalizationManager::AutoSelectLocale() {
  const std::string system = DeviceSystemLanguage();
  Platform::Log::Info(kLMLocalizationManagerArea, "System language " + system);
  Locale chosen = Locale::en;
  for (const auto& [name, locale] : SystemLanguages())
    if (name == system) chosen = locale;
  Preferences::SetInt(Keys::Locale, static_cast<int32_t>(chosen));
  Preferences::Save();
  Platform::Log::Info(kLMLocalizationManagerArea, "System language " + system + ", will use " + LocaleName(chosen));
}

void LMLocalizationManager::TryChangeLocaleOnNewLocaleAdded() {
  const std::string stored = Preferences::GetString(Keys::LocalesAvailable, "");
  const std::string current = SystemLanguagesJson();
  if (stored == current) return;
  // A player who never left English gets a language that has come since; a chosen one stays.
  if (Preferences::GetInt(Keys::Locale, 0) == 0) AutoSelectLocale();
  // Stored even when the locale stayed, so the check acts once per change of the table.
  Preferences::SetString(Keys::LocalesAvailable, current);
  Preferences::Save();
}

int32_t LMLocalizationManager::GetSavedLocale() {
  // HasKey tells a first start from a saved 0, which GetInt with its default of 0 could not.
  if (!Preferences::HasKey(Keys::Locale)) AutoSelectLocale();
  TryChangeLocaleOnNewLocaleAdded();
  const int32_t saved = Preferences::GetInt(Keys::Locale, 0);
  // A stored number that is no locale falls back to 0.
  return LocaleFromNumber(saved) ? saved : 0;
}

void LMLocalizationManager::SetDataManager(IAppModule* data, std::function<void(Locale)> setProfileLocale) {
  data_ = data;
  setProfileLocale_ = std::move(setProfileLocale);
}

void LMLocalizationManager::StartNow() {
  if (!manager_) {
    Platform::Log::Error(kLMLocalizationManagerArea, "no localization manager to start");
    return;
  }
  manager_->Init();
  if (!subscribed_) {
    langChanged_ = manager_->LangChangeEvent.Subscribe([this] { OnLangChange(); });
    subscribed_ = true;
  }
  SetLocale(static_cast<Locale>(GetSavedLocale()));
}

Platform::Routine LMLocalizationManager::Init() {
  // StartNow may have been called earlier; subscribed_ shows that it went through, so the start is
  // not repeated.
  if (!subscribed_) StartNow();
  SetIsInitialized(true);
  if (data_) {
    while (!data_->IsInitialized()) co_await Platform::NextFrame{};
    // Changes made during the wait reached Preferences but not the profile, so the current locale
    // is handed over here.
    OnLangChange();
  }
}

void LMLocalizationManager::SetLocale(Locale locale) {
  if (manager_) manager_->SetLang(locale);
}

void LMLocalizationManager::NextLocale() {
  // The remainder wraps the last locale to the first: with a count of 4, locale 3 gives (3 + 1) %
  // 4 = 0.
  SetLocale(static_cast<Locale>((static_cast<int32_t>(CurrentLocale()) + 1) % kLocaleCount));
}

Locale LMLocalizationManager::CurrentLocale() const { return manager_ ? manager_->CurrentLang() : Locale::en; }

void LMLocalizationManager::OnLangChange() {
  if (!manager_) return;
  const Locale current = manager_->CurrentLang();
  Preferences::SetInt(Keys::Locale, static_cast<int32_t>(current));
  Preferences::Save();
  if (data_ && data_->IsInitialized() && setProfileLocale_) setProfileLocale_(current);
}

}  // namespace Tillbrook::Game

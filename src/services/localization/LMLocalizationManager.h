#pragma once
// Which language is current: the device's language at the first start (English for one the game
// does not speak), the player's choice after that. The choice is kept in the preferences under
// "Locale" at every change and, once the player's data is up, in the profile.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/localization/Locale.h"

namespace Tillbrook::Game {

class LocalizationManager;

class LMLocalizationManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // The supported system languages in table order.
  static const std::vector<std::pair<std::string, Locale>>& SystemLanguages();
  // The device's language name ("German"), from LC_ALL, LC_MESSAGES or LANG; "English" when none
  // is set, the code itself ("es") for a language outside the table.
  static std::string DeviceSystemLanguage();
  // Tests set the device's language here; empty goes back to the environment.
  static void SetSystemLanguageSource(std::function<std::string()> source);

  // The saved language number, chosen from the device's language and saved first when needed.
  static int32_t GetSavedLocale();

  std::string ClassName() const override { return "LMLocalizationManager"; }
  std::vector<IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;

  // The manager it drives; and what it waits for before it writes the profile.
  void SetLocalizationManager(LocalizationManager* manager) { manager_ = manager; }
  void SetDataManager(IAppModule* data, std::function<void(Locale)> setProfileLocale);
  LocalizationManager* LocalisationManager() const { return manager_; }

  // Starts the manager in the saved language at once (texts are needed before the first frame).
  void StartNow();
  void SetLocale(Locale locale);
  // en -> de -> fr -> ru -> en.
  void NextLocale();
  Locale CurrentLocale() const;

 private:
  void OnLangChange();
  static void AutoSelectLocale();
  static void TryChangeLocaleOnNewLocaleAdded();
  static std::string SystemLanguagesJson();

  LocalizationManager* manager_ = nullptr;
  IAppModule* data_ = nullptr;
  std::function<void(Locale)> setProfileLocale_;
  std::vector<IAppModule*> dependencies_;
  Platform::Subscription langChanged_;
  bool subscribed_ = false;
};

}  // namespace Tillbrook::Game

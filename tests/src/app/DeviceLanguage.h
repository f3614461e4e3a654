#pragma once
// The device's language for a new install, and the languages the game ships: the stories that look
// at texts start the game in each of them.
#include <string>
#include <vector>

#include "services/localization/LMLocalizationManager.h"

namespace TillbrookTest {

// The device's language for the first start while it lives (the game picks its language from it).
struct DeviceLanguage {
  explicit DeviceLanguage(std::string name) {
    Tillbrook::Game::LMLocalizationManager::SetSystemLanguageSource([name] { return name; });
  }
  ~DeviceLanguage() { Tillbrook::Game::LMLocalizationManager::SetSystemLanguageSource({}); }
  DeviceLanguage(const DeviceLanguage&) = delete;
  DeviceLanguage& operator=(const DeviceLanguage&) = delete;
};

// Every language the game ships, by the device language that picks it.
inline const std::vector<std::string>& ShippedLanguages() {
  static const std::vector<std::string> kLanguages = {"English", "German", "French", "Russian"};
  return kLanguages;
}

}  // namespace TillbrookTest

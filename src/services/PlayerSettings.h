#pragma once
// The player's device settings: sound on or off and the language of the texts. Each change is
// stored in the preferences at once and announced, so the sound output and every open view follow.
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class PlayerSettings {
 public:
  static constexpr const char* kUnMuteKey = "UnMute";
  static constexpr const char* kLocaleKey = "Locale";
  static constexpr const char* kDefaultLocale = "en";

  // Sound is on until the player mutes it.
  bool UnMute() const;
  // Stores the new state (true = sound on) and saves the preferences.
  void Mute(bool unMute);

  // The language the texts are shown in ("en", "de", "fr", "ru").
  std::string CurrentLocale() const;
  // False (nothing stored) for a language the game has no texts of.
  bool SetLocale(const std::string& locale);
  static const std::vector<std::string>& SupportedLocales();
  static bool IsSupportedLocale(const std::string& locale);

  Platform::Event<bool> onSoundChanged;
  Platform::Event<const std::string&> onLocaleChanged;
};

}  // namespace Tillbrook::Game

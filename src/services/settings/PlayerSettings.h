#pragma once
// The player's sound switches: a master switch and separate switches for music and effects, kept in
// the preferences under "Settings" (outside the profile, so they apply from the first frame and are
// not part of cloud progress). Every change is written at once, then announced.
#include <string>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

struct PlayerSettingsData {
  bool UnMute = true;  // false mutes music and effects alike
  bool MusicEnabled = true;
  bool SoundFxEnabled = true;

  std::string ToJson() const;
  // The defaults for a missing or unreadable record.
  static PlayerSettingsData FromJson(const std::string& text);
};

class PlayerSettings {
 public:
  static constexpr const char* PREFS_KEY = "Settings";

  // Reads the stored record; nothing is written until the first change.
  void Init();
  bool IsInitialized() const { return initialized_; }
  const PlayerSettingsData& Data() const { return data_; }

  // True turns sound on.
  void Mute(bool enable);
  void MusicEnable(bool enable);
  void SoundFxEnable(bool enable);
  // Writes the record and tells the listeners.
  void ApplySettings();

  // What plays: music and effects each need the master switch too.
  bool MusicOn() const { return data_.UnMute && data_.MusicEnabled; }
  bool SoundFxOn() const { return data_.UnMute && data_.SoundFxEnabled; }

  Platform::Event<> OnSettingsChanged;

 private:
  PlayerSettingsData data_;
  bool initialized_ = false;
};

}  // namespace Tillbrook::Game

/*
 * Keeps the sound switches as a small JSON record in the preferences. Init loads the record, and
 * each setter changes one switch and goes through ApplySettings, which stores it and raises the
 * event.
 */
#include "services/settings/PlayerSettings.h"

#include <nlohmann/json.hpp>

#include "core/Preferences.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

std::string PlayerSettingsData::ToJson() const {
  nlohmann::ordered_json j;
  j["UnMute"] = UnMute;
  j["MusicEnabled"] = MusicEnabled;
  j["SoundFxEnabled"] = SoundFxEnabled;
  return j.dump();
}

PlayerSettingsData PlayerSettingsData::FromJson(const std::string& text) {
  PlayerSettingsData d;
  // No stored record is the normal first start, so the defaults are returned without a warning.
  if (text.empty()) return d;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Platform::Log::Warning("PlayerSettings", "the stored settings cannot be read; sound is on");
    return d;
  }
  // A switch that is missing or not a boolean keeps its default, and the others are still read.
  auto read = [&j](const char* name, bool& field) {
    if (const auto it = j.find(name); it != j.end() && it->is_boolean()) field = it->get<bool>();
  };
  read("UnMute", d.UnMute);
  read("MusicEnabled", d.MusicEnabled);
  read("SoundFxEnabled", d.SoundFxEnabled);
  return d;
}

void PlayerSettings::Init() {
  data_ = PlayerSettingsData::FromJson(Preferences::GetString(PREFS_KEY, ""));
  initialized_ = true;
}

void PlayerSettings::Mute(bool enable) {
  data_.UnMute = enable;
  ApplySettings();
}

void PlayerSettings::MusicEnable(bool enable) {
  data_.MusicEnabled = enable;
  ApplySettings();
}

void PlayerSettings::SoundFxEnable(bool enable) {
  data_.SoundFxEnabled = enable;
  ApplySettings();
}

void PlayerSettings::ApplySettings() {
  // The record is stored before the event, so a listener that reads the preferences finds the new
  // values.
  Preferences::SetString(PREFS_KEY, data_.ToJson());
  Preferences::Save();
  OnSettingsChanged.Invoke();
}

}  // namespace Tillbrook::Game

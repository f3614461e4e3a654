/*
 * Turns the text of the sound configuration into two tables keyed by sound key, one for effects
 * and one for music. Load reads the whole file and passes its text to FromJson, which runs
 * ReadTable once for each table. The first wrong entry ends the reading, and its reason travels
 * back through the error string.
 */
#include "services/sound/SoundConfig.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {
namespace {
bool ReadTable(const nlohmann::json& j, const char* name, SoundDataDictionary& out, std::string& error) {
  const auto table = j.find(name);
  // A missing table counts as an empty one, so a configuration without "music" is still accepted.
  if (table == j.end()) return true;
  if (!table->is_object()) {
    error = std::string("\"") + name + "\" is not an object";
    return false;
  }
  for (const auto& [keyName, entry] : table->items()) {
    const auto key = SoundKeyFromName(keyName);
    if (!key) {
      error = "no sound key is named \"" + keyName + "\"";
      return false;
    }
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
      error = "the entry of \"" + keyName + "\" has no file";
      return false;
    }
    SoundInfo info;
    info.file = entry["file"].get<std::string>();
    // An entry without a type plays as "Default"; names are compared exactly, so "reactive" is
    // refused.
    const std::string type = entry.value("type", std::string("Default"));
    if (type == "Reactive")
      info.playbackType = PlaybackType::Reactive;
    else if (type != "Default") {
      error = "the entry of \"" + keyName + "\" has the unknown type \"" + type + "\"";
      return false;
    }
    out[*key] = info;
  }
  return true;
}

}  // namespace

std::optional<SoundConfig> SoundConfig::FromJson(const std::string& text, std::string* error) {
  std::string why;
  // The last argument turns parse exceptions off; broken text gives a discarded value, tested
  // below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  SoundConfig config;
  if (j.is_discarded() || !j.is_object())
    why = "not a JSON object";
  else if (ReadTable(j, "sounds", config.dictionary, why) && ReadTable(j, "music", config.musicDictionary, why))
    return config;
  if (error) *error = why;
  return std::nullopt;
}

std::optional<SoundConfig> SoundConfig::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "no file " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(text.str(), error);
}

}  // namespace Tillbrook::Game

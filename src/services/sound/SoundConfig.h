#pragma once
// Which file plays each sound and through which output. Read from the packaged sound configuration,
//   {"sounds": {"Click": {"file": "click", "type": "Default"}, ...}, "music": {...}}
// keys by their names, files by name without folder or extension.
#include <map>
#include <optional>
#include <string>

#include "services/sound/SoundKey.h"

namespace Tillbrook::Game {

enum class PlaybackType { Default = 0, Reactive = 1 };

struct SoundInfo {
  std::string file;
  PlaybackType playbackType = PlaybackType::Default;
};

using SoundDataDictionary = std::map<SoundKey, SoundInfo>;

struct SoundConfig {
  SoundDataDictionary dictionary;       // the effects
  SoundDataDictionary musicDictionary;  // the music
  const SoundDataDictionary& Sounds() const { return dictionary; }
  const SoundDataDictionary& Music() const { return musicDictionary; }

  // Nothing (and the reason) for a text that is not such a configuration; an unknown key name is
  // an error too, so that a misspelt entry is not silently dropped.
  static std::optional<SoundConfig> FromJson(const std::string& text, std::string* error = nullptr);
  static std::optional<SoundConfig> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace Tillbrook::Game

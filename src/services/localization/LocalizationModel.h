#pragma once
// The text table: for every text key its texts by language name ("en", "de", "fr", "ru"), and the
// sprites by key. Read from the packaged localization asset, a JSON object
//   {"languages": ["en", ...], "strings": {"loc": {"key": {"en": "...", "de": "..."}}}}.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/localization/Locale.h"

namespace Tillbrook::Game {

// A reference to one text, kept in configuration and on scene objects.
struct LocalizationKey {
  std::string id;
};

using StringLocItem = std::map<std::string, std::string>;

struct LocStringMap {
  std::map<std::string, StringLocItem> loc;
};

// One sprite name per key: sprites have no language dimension.
using LocSpritesMap = std::map<std::string, std::string>;

struct LocalizationModel {
  std::vector<std::string> languages;
  LocStringMap strings;
  LocSpritesMap sprites;

  // The text of `key` in `lang`, or nothing when the key or its entry in that language is missing.
  std::optional<std::string> GetString(const std::string& key, Locale lang) const;
  std::vector<std::string> GetKeys() const;

  // Nothing (and the reason in `error`) for a text that is not such an object.
  static std::optional<LocalizationModel> FromJson(const std::string& text, std::string* error = nullptr);
};

// A text per language, for texts configured on a scene object rather than in the table.
using LocalisedString = std::map<Locale, std::string>;

struct LocalizationMessage {
  std::map<Locale, std::string> texts;
  // The entry of `current`, or nothing.
  std::optional<std::string> GetText(Locale current) const;
};

}  // namespace Tillbrook::Game

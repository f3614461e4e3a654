/*
 * Converts the configuration to and from JSON text through its Fields list.
 */
#include "resources/AssetScaleConfig.h"

#include "data/StoredJson.h"

namespace Tillbrook::Game {

bool AssetScaleConfig::ReadText(const std::string& text, JsonReadReport& report) {
  // Parses without exceptions: bad text gives a non-object, so the fields stay untouched.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return false;
  StoredJson::ReadFields(*this, json, report);
  return true;
}

std::string AssetScaleConfig::WriteText() const {
  Json json = Json::object();
  StoredJson::WriteFields(*this, json);
  return json.dump();
}

}  // namespace Tillbrook::Game

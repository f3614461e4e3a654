#pragma once
// The card clips and settings as the main bundle ships them, read from the source tree and applied
// through their configuration assets, as a round's set-up applies them.
#include <fstream>
#include <sstream>
#include <string>

#include "round/animation/CardAnimationAssets.h"

namespace Tillbrook::Game::Testing {

inline std::string BundledConfigText(const char* file) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/bundles/main/GameConfigs/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when the bundled clip set loaded and passed its check; it is then the set new cards get.
inline bool LoadBundledCardClips(std::string* error = nullptr) {
  CardAnimationClips asset;
  if (!asset.LoadFromJson(Json::parse(BundledConfigText("CardAnimationClips.json"), nullptr, false))) {
    if (error) *error = "CardAnimationClips.json is not a JSON object";
    return false;
  }
  return asset.Apply(error);
}

}  // namespace Tillbrook::Game::Testing

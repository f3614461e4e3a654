#pragma once
// The scale of asset categories in percent, with the screens it suits. A configuration asset of
// its own kind (not a game configuration); the bundles carry it for the tools that build them.
#include <string>

#include "data/DataItem.h"
#include "data/SerializableDictionary.h"

namespace Tillbrook::Game {

struct AssetLabel {
  std::string label;
  bool operator<(const AssetLabel& o) const { return label < o.label; }
  bool operator==(const AssetLabel& o) const { return label == o.label; }
  template <class V>
  void Fields(V& v) {
    TB_F(label);
  }
};

using ScaleMap = SerializableDictionary<AssetLabel, float>;

class AssetScaleConfig {
 public:
  static constexpr const char* kClassName = "AssetScaleConfig";

  ScaleMap categories{{AssetLabel{"common"}, 100.0f}, {AssetLabel{"hud"}, 100.0f}, {AssetLabel{"original"}, 100.0f}};
  std::string compatibleScreensProperties;

  template <class V>
  void Fields(V& v) {
    TB_F(categories);
    TB_F(compatibleScreensProperties);
  }

  // Reads the stored form over the defaults; false (with what was wrong in report) when the text
  // is not an object.
  bool ReadText(const std::string& text, JsonReadReport& report);
  std::string WriteText() const;
};

}  // namespace Tillbrook::Game

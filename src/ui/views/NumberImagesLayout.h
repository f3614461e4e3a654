#pragma once
// A number drawn from images (the map's level buttons): one image per digit, placed side by side
// by the layout group. The images of the digits come from a configuration asset, so that a look can
// swap them without touching the buttons.
#include <string>

#include "data/SerializableDictionary.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class LayoutGroup;
}

namespace Tillbrook::Game {

// The character ("0" to "9", "-") to the texture key of its image.
using CharacterImagesDictionary = SerializableDictionary<std::string, std::string>;

// The images of the characters a number is drawn with.
class NumberLayoutImagesConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(NumberLayoutImagesConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  CharacterImagesDictionary Images;

  template <class V>
  void Fields(V& v) {
    TB_F(Images);
  }
};

class NumberImagesLayout : public Platform::Component {
 public:
  std::string ClassName() const override { return "NumberImagesLayout"; }

  const NumberLayoutImagesConfig* config_ = nullptr;
  Platform::LayoutGroup* layoutGroup_ = nullptr;  // places the digits; none: the object's own group
  Platform::Vector2 digitSize{40, 60};

  // Replaces the shown digits by those of `number` (a minus sign included, when the images have
  // one). A character without an image is left out and logged; false then, or without a config.
  bool Show(long long number);
  // The text last shown.
  const std::string& shown() const { return shown_; }

 private:
  std::string shown_;
};

}  // namespace Tillbrook::Game

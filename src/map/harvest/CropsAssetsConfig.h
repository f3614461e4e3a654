#pragma once
// The crop art of one map, as its crop bundle delivers it: the picture of every crop by id (0 is the
// coin, every further id a crop) that flies when the harvest is collected, and the crop icon of every
// glade's progress plate. The pictures are placeholder looks of our own: a colour, a shape, a size.
#include <cstdint>
#include <string>

#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct CropLook {
  std::string color = "#FFFFFF";  // "#RRGGBB"
  std::string shape = "Ellipse";  // a sprite shape's name
  float size = 54;

  template <class V>
  void Fields(V& v) {
    TB_F(color);
    TB_F(shape);
    TB_F(size);
  }
};

class CropsAssetsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CropsAssetsConfig)
 public:
  static constexpr const char* kAssetType = "Crops";
  std::string AssetType() const override { return kAssetType; }

  SerializableDictionary<int32_t, CropLook> HarvestParticleTextureIdMap;
  SerializableDictionary<int32_t, CropLook> ProgressBarSpriteMap;
  int32_t MapId = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(HarvestParticleTextureIdMap);
    TB_F(ProgressBarSpriteMap);
    TB_F(MapId);
  }
};

}  // namespace Tillbrook::Game

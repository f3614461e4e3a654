/*
 * Generates the JSON support of the crop art asset through one macro.
 */
#include "map/harvest/CropsAssetsConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CropsAssetsConfig)

}  // namespace Tillbrook::Game

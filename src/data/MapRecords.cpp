#include "data/MapRecords.h"

#include "data/StoredJson.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(LevelStepData)
TB_DATA_ITEM_JSON(RouletteData)
TB_DATA_ITEM_JSON(GladeData)
TB_DATA_ITEM_JSON(LevelMapData)
TB_DATA_ITEM_JSON(UserLevelStepData)
TB_DATA_ITEM_JSON(UserRouletteData)
TB_DATA_ITEM_JSON(UserGladeData)
TB_DATA_ITEM_JSON(UserLevelMapData)

}  // namespace Tillbrook::Game

/*
 * Builds the record's stored form from its field list and blanks it for a new conversion.
 */
#include "data/ConvertRecords.h"

#include "data/StoredJson.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(RadevoConvertResultsData)

void RadevoConvertResultsData::Reset() {
  // The notify below is only noted; listeners hear it once the last hold goes, even under a
  // deferral.
  NotifyHold hold(*this);
  levels = stars = vipStatusCoins = vipPoints = vipPointsCoins = rouletteStars = rouletteStarsToComplete = gladeStars = 0;
  ConvertComplete = rewardsApplied = IsFirstShow = false;
  gladeStarsAdded = rouletteStarsAdded = gladesConverted = vipConverted = false;
  vipStatus = PrestigeLevelType::None;
  rewards.clear();
  NotifyAboutUpdating();
}

}  // namespace Tillbrook::Game

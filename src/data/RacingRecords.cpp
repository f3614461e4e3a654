/*
 * Adds pending gift points to the shown score and clears them, so repeating adds nothing.
 */
#include "data/RacingRecords.h"

#include "data/StoredJson.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(RacingUserData)

void RacingUserData::ApplyPendingProgressGiftScore() {
  CurrentProgressGiftScore += PendingProgressGiftScore;
  PendingProgressGiftScore = 0;
  Notify();
}

}  // namespace Tillbrook::Game

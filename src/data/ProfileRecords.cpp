/*
 * Applies the JSON macro to ProfileData, the new-player values record.
 */
#include "data/ProfileRecords.h"

#include "data/StoredJson.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(ProfileData)

}  // namespace Tillbrook::Game

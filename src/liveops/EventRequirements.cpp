/*
 * Compares a player's facts, and the real time a run has left, with one type's start record.
 */
#include "liveops/EventRequirements.h"

#include "core/TimeTools.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(EventsRequirementsConfig)

bool LiveOpsEventRequirements::IsPassed(const RequirementFacts& facts) const {
  return facts.levelsPlayed >= levelsPlayedAmount && facts.sessionIndex >= currentSession && facts.currentGlade >= currentGlade &&
         facts.daysFromInstall >= daysFromInstall && actionDone && anotherLiveOpsActive;
}

bool LiveOpsEventRequirements::LeavesEnoughTime(int64_t realEndMs, int64_t nowMs) const {
  // A remainder equal to the minimum passes. Widening the hours to 64 bits first keeps the product
  // from overflowing 32.
  return realEndMs - nowMs >= int64_t{minHoursToStart} * Corvanta::Core::Utils::TimeTools::kMsPerHour;
}

}  // namespace Tillbrook::Game

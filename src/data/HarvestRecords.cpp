/*
 * Turns the stored begin and end seconds into a harvest state, and moves those seconds when the
 * harvest is collected, sped up or forced ready. StateAt and GetTimeRemains only compute;
 * UpdateProgress compares their answer with the state last set and passes a change to SetProgress.
 * SolveTimeIssues may move the end the state is computed from, so it has to run before the state
 * is read.
 */
#include "data/HarvestRecords.h"

#include <algorithm>
#include <cmath>

#include "data/StoredJson.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(HarvestData)
TB_DATA_ITEM_JSON(HarvestReward)
TB_DATA_ITEM_JSON(UserHarvestData)

const char* ToString(HARVEST_PROGRESS progress) {
  switch (progress) {
    case HARVEST_PROGRESS::UNDEFINED: return "UNDEFINED";
    case HARVEST_PROGRESS::SECTOR_UNLOCKED: return "SECTOR_UNLOCKED";
    case HARVEST_PROGRESS::GROW_START: return "GROW_START";
    case HARVEST_PROGRESS::GROW_COMPLETE: return "GROW_COMPLETE";
    case HARVEST_PROGRESS::HARVEST_COLLECT: return "HARVEST_COLLECT";
    case HARVEST_PROGRESS::NONE: return "NONE";
  }
  return "UNDEFINED";
}

void UserHarvestData::InjectData(std::shared_ptr<HarvestData> data) {
  UserDataItem<HarvestData>::InjectData(std::move(data));
  if (growPeriod < 1 && Data) growPeriod = Data->growPeriod;
}

void UserHarvestData::Seen(std::int64_t nowSeconds) { lastSeenTime = std::max(lastSeenTime, static_cast<double>(nowSeconds)); }

std::int64_t UserHarvestData::GetTimeRemains(std::int64_t nowSeconds) const {
  double r = endTime - static_cast<double>(nowSeconds);
  if (growPeriod >= 1) r = std::min(r, static_cast<double>(growPeriod));
  // Rounded up, so half a second left still counts as 1 and the harvest is not ready early.
  return r > 0 ? static_cast<std::int64_t>(std::ceil(r)) : 0;
}

std::int64_t UserHarvestData::GetTimeAfter(std::int64_t nowSeconds) const {
  if (endTime <= 0) return 0;
  const double after = static_cast<double>(nowSeconds) - endTime;
  return after > 0 ? static_cast<std::int64_t>(after) : 0;
}

std::int64_t UserHarvestData::GetGrowPeriod(std::int64_t nowSeconds) const {
  const std::int64_t factor = speedModifier.GetValue(nowSeconds);
  return factor > 1 ? growPeriod / factor : growPeriod;
}

HARVEST_PROGRESS UserHarvestData::StateAt(std::int64_t nowSeconds) const {
  if (endTime <= 0) return HARVEST_PROGRESS::NONE;
  const std::int64_t r = GetTimeRemains(nowSeconds);
  // A save without a usable period (the catalog always has one) is only ready or growing.
  if (growPeriod < 1) return r == 0 ? HARVEST_PROGRESS::GROW_COMPLETE : HARVEST_PROGRESS::GROW_START;
  // With a period of 3600, r = 3600 gives 1.0 (GROW_START), r = 1 gives about 1.9997, cut to 1,
  // and only r = 0 gives 2 (GROW_COMPLETE). The cap in GetTimeRemains keeps the quotient at 1 or
  // below, so the result never falls under GROW_START.
  const double state = 2.0 - static_cast<double>(r) / static_cast<double>(growPeriod);
  return static_cast<HARVEST_PROGRESS>(static_cast<std::int32_t>(state));
}

std::int64_t UserHarvestData::UpdateProgress(std::int64_t nowSeconds, bool initial) {
  Seen(nowSeconds);
  const HARVEST_PROGRESS state = StateAt(nowSeconds);
  // StateAt never answers HARVEST_COLLECT, so the first call after a collection always replaces
  // that state.
  if (initial || state != harvestProgress_) SetProgress(state, "Timer");
  return GetTimeRemains(nowSeconds);
}

void UserHarvestData::SetProgress(HARVEST_PROGRESS progress, const std::string& context) {
  harvestProgress_ = progress;
  Notify();
  OnProgressChanged.Invoke(progress, context);
}

void UserHarvestData::SetCollected(std::int64_t nowSeconds) {
  Seen(nowSeconds);
  beginTime = static_cast<double>(nowSeconds);
  // With a base of 3600 and a running factor of 3, a collection at 10000 ends at 11200. The factor
  // is read once here, so its running out later does not lengthen the period.
  endTime = static_cast<double>(nowSeconds + GetGrowPeriod(nowSeconds));
  SetProgress(HARVEST_PROGRESS::HARVEST_COLLECT, "");
}

void UserHarvestData::ForceGrowComplete(std::int64_t nowSeconds, const std::string& context) {
  if (nowSeconds > 0) {
    Seen(nowSeconds);
    endTime = static_cast<double>(nowSeconds);
  }
  SetProgress(HARVEST_PROGRESS::GROW_COMPLETE, context);
}

void UserHarvestData::ApplySpeedUpModifier(const HarvestSpeedModifier& modifier, std::int64_t nowSeconds) {
  speedModifier = modifier;
  if (nowSeconds >= 1) {
    Seen(nowSeconds);
    endTime = static_cast<double>(nowSeconds);
  }
  SetProgress(HARVEST_PROGRESS::GROW_COMPLETE, "Reward");
}

void UserHarvestData::OpenForTutorial(std::int64_t nowSeconds) {
  Seen(nowSeconds);
  endTime = static_cast<double>(nowSeconds);
  Notify();
}

void UserHarvestData::SolveTimeIssues(std::int64_t nowSeconds) {
  // A clock set back is not repaired here: the end stays put and the time shown is capped at the
  // period (GetTimeRemains), so a clock set back and returned gains nothing.
  Seen(nowSeconds);
  // Without a usable period the limit would be the begin itself, so such a record is left alone.
  // With begin 1000 and period 3600, an end of 9000 becomes 4600.
  if (growPeriod >= 1 && endTime > beginTime + static_cast<double>(growPeriod)) {
    Platform::Log::Warning("HARVEST", "The harvest's stored endTime lies beyond one grow period after its beginTime; it ends " +
                                          std::to_string(growPeriod) + " s after the begin");
    endTime = beginTime + static_cast<double>(growPeriod);
    Notify();
  }
  // A record that never ran starts ready; saved by the state update that follows.
  if (beginTime == 0 && endTime == 0) {
    // 1 and not 0, because StateAt reads an end of 0 as no timer at all; second 1 is long past, so
    // the harvest reads as ready.
    beginTime = 1;
    endTime = 1;
  }
}

}  // namespace Tillbrook::Game

/*
 * Keeps the star wheel's arithmetic: stars fill the wheel up to its target, the surplus waits in
 * the remains, and Complete passes the surplus on to the next wheel through AddStars. Taken makes
 * the split for both filling and the dry run in IsFullAfterFilling, so the two agree. Sums are
 * made in 64 bits and clamped before they are stored.
 */
#include "data/RouletteRecords.h"

#include <algorithm>
#include <limits>

#include "data/StoredJson.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(RadevoRouletteData)

namespace {
// Indexed by the stored number, so the order must follow RouletteRewardType: entry 12 is CoinsBig.
constexpr const char* kNames[] = {"None",
                                  "Jackpot",
                                  "CoinsMedium",
                                  "CoinsSmall",
                                  "FreeRoundsSmall",
                                  "FreeRoundsMedium",
                                  "LevelBonusMultiplierSmall",
                                  "LevelBonusMultiplierMedium",
                                  "HarvestSpeedUp",
                                  "AddCardsMedium",
                                  "WildCardMedium",
                                  "UndoMedium",
                                  "CoinsBig",
                                  "BoosterTornadoTime",
                                  "BoosterWcTime",
                                  "BoosterDiceTime",
                                  "PackCommon",
                                  "PackRare",
                                  "PackLegendary"};
constexpr std::int32_t kKinds = static_cast<std::int32_t>(sizeof(kNames) / sizeof(kNames[0]));

std::int32_t SaturatedSum(std::int64_t sum) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

bool IsKnownRouletteRewardType(RouletteRewardType type) {
  const auto n = static_cast<std::int32_t>(type);
  return n >= 0 && n < kKinds;
}

const char* RouletteRewardTypeName(RouletteRewardType type) {
  return IsKnownRouletteRewardType(type) ? kNames[static_cast<std::int32_t>(type)] : "Unknown";
}

// With target 100 and progress 80, 50 stars give 20; with progress 120 the room is -20, so -20 is
// returned even for 0 stars. Negative input counts as 0.
std::int32_t RadevoRouletteData::Taken(std::int32_t stars) const {
  std::int64_t taken = std::max<std::int32_t>(stars, 0);
  const std::int64_t room = std::int64_t(starsToComplete_) - starsProgress_;
  if (taken > room) taken = room;
  return static_cast<std::int32_t>(taken);
}

void RadevoRouletteData::AddStars(std::int32_t stars) {
  // Taken reads the progress, so it has to run before the setters change it.
  const std::int32_t taken = Taken(stars);
  // One announcement for the whole addition: a killed process keeps all of it or none.
  NotifyHold hold(*this);
  SetStarsRemains(SaturatedSum(std::int64_t(stars) - taken));
  SetStarsProgress(SaturatedSum(std::int64_t(starsProgress_) + taken));
  SetProgressStarsToShow(taken);
  // The setters stay silent on equal values; this call announces the addition regardless.
  NotifyAboutUpdating();
}

void RadevoRouletteData::Complete() {
  NotifyHold hold(*this);
  // Worked out before the progress is reset below, since both IsComplete and the sum need the old
  // value.
  const std::int64_t carried = IsComplete() ? std::int64_t(starsRemains_) : std::int64_t(starsRemains_) + starsProgress_;
  SetStarsProgress(0);
  SetIndex(SaturatedSum(std::int64_t(index_) + 1));
  SetProgressStarsToShow(0);
  SetPendingReward(RouletteRewardType::None);
  SetPendingPaidReward(RouletteRewardType::None);
  AddStars(SaturatedSum(carried));
}

bool RadevoRouletteData::IsFullAfterFilling(std::int32_t stars) const {
  return std::int64_t(starsProgress_) + Taken(stars) >= starsToComplete_;
}

}  // namespace Tillbrook::Game

#pragma once
// The rules behind the battle pass's views, kept apart from the drawing so that each is checked on
// its own: the text key and the card icon of a mission, the eight looks of a reward pack, the points
// bar's replay split stage by stage, the reward dialog's two rows, a stage's place in its tier, the
// golden ticket reminder's timing, the reminder's merged booster time, and the map badge's popup
// counters.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "events/battlepass/AdventureBoxRewards.h"
#include "liveops/GameEventAction.h"

namespace Tillbrook::Game {

// --- missions ---
namespace MissionsLocalization {
// The text key of a task kind ("{0}" the target, "{1}" the filter); an empty key for a kind without
// a text (logged as "No loc Key for <kind>").
std::string GetLocalizationKey(GameEventType kind, const std::string& filter);
}  // namespace MissionsLocalization

// One small card of a card-filtered task's icon: its suit (1 spades, 2 hearts, 3 diamonds,
// 4 clubs), its rank (1 ace .. 13 king) and its colour (1 red, 2 black).
struct MissionIconCard {
  int32_t suit = 0;
  int32_t rank = 0;
  int32_t colour = 0;
  bool operator==(const MissionIconCard&) const = default;
};
// The three small cards of a filter read as a colour, a rank or a suit (ignoring case); none for a
// filter that is none of these.
std::vector<MissionIconCard> GenerateMissionIconSet(const std::string& filter);
// "A", "2" .. "10", "J", "Q", "K"; the suit's sign.
std::string RankSign(int32_t rank);
std::string SuitSign(int32_t suit);

// --- reward packs ---
enum class RewardsPackStateType : int32_t {
  ReadyToClaim = 0,
  LockedByPremium = 1,
  Claimed = 2,
  Claiming = 3,
  LockedByStage = 4,
  UnlockingStage = 5,
  UnlockingPremium = 6,
  UnlockingPremiumAndStage = 7,
};
const char* RewardsPackStateName(RewardsPackStateType state);
// The premium unlocking's marks: none, or pending (the premium shows locked until it runs); a
// value of 0 or more is the delay before it runs.
inline constexpr float kNoPremiumUnlocking = -1.f;
inline constexpr float kPendingPremiumUnlocking = -2.f;
// `currentStage` and `stage` count over the whole pass (-1: nothing reached yet).
RewardsPackStateType GetStateType(const BattlePassRewardsPack& pack, bool isClaiming, int32_t currentStage, bool hasPremium,
                                  int32_t stage, int32_t isUnlocking, float unlockingPremium);

// --- the points bar ---
struct ProgressStep {
  float from = 0, to = 0;  // the bar's fill, 0 to 1
  int32_t fromValue = 0, toValue = 0, maxValue = 0;
  int32_t stage = 0;  // the stage the step fills toward (as nextStageNumber counts)
  bool isMaxLevel = false;
  float duration = 0;
  bool operator==(const ProgressStep&) const = default;
};
// The replay from one state to another, one step per stage crossed, the total time shared evenly;
// none when neither the stage nor the points moved. `nextStageExperience(stage)` is the points from
// a stage to the next.
std::vector<ProgressStep> SplitProgress(const BattlePassProgressState& last, const BattlePassProgressState& current,
                                        float totalDuration, const std::function<int32_t(int32_t)>& nextStageExperience);
// A stage as the bar's label reads it: 1 to 20 in every tier.
std::string StageString(int32_t stage);

// --- the reward dialog ---
// Whether the reward at `position` of `count` goes to the first row (five: three and two; six: two
// and four; more than twelve: all in the first).
bool IsRewardPrimal(int32_t count, int32_t position);
// The second row's scale: 1 below six rewards, else 0.7.
float SecondaryRowScale(int32_t count);

// --- the track ---
// A stage's place in its tier (0 for -1).
int32_t GetCappedStage(int32_t stageNumber);
// The progress line's fill from the middle of the tier's first card: card width times the place,
// plus the part of the stage.
float GetStageViewPos(int32_t stage, float cardWidth, float stageProgress);

// --- the golden ticket reminder ---
inline constexpr int64_t kTicketBaitTimeoutMs = 172'800'000;
inline constexpr int32_t kMinStageTicketBait = 10;
bool NeedToShowTicketBait(bool hasPremium, int64_t nowMs, int64_t lastShownMs, int32_t currentStage);
// The three booster times become one tornado time at the end of the list.
std::vector<RewardData> MergeBoosterTimes(std::vector<RewardData> rewards);
// "AllAppear", "NoCardBackAppear", "NoSuperPrizeAppear" or "OnlyHarvestBonusAppear".
const char* TicketBaitRewardsClip(bool isSuperPrize, bool isCardBackAvailable);

// --- the map badge's popup cards ---
// "+3" or "-2" (money format).
std::string PopupProgressText(int32_t lastProgress, int32_t currentProgress);
// "Counter_complete" once the target is reached, else "Counter_no_complete".
const char* PopupCounterClip(int32_t currentProgress, int32_t targetProgress);

// --- the goals widget ---
// The bar's moves from the last value shown to a new one (0 to 1): at once on the first call; else
// one tween of 0.15 s up, or, when the value went down (a stage was passed), to the end and on from
// the start.
struct GoalsBarMove {
  float from = 0, to = 0, duration = 0;
  bool operator==(const GoalsBarMove&) const = default;
};
inline constexpr float kGoalsTweenSeconds = 0.15f;
std::vector<GoalsBarMove> GoalsBarMoves(std::optional<float> last, float value);

}  // namespace Tillbrook::Game

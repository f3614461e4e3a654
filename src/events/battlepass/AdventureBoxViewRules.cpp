/*
 * Turns battle pass state into what the screens show: text keys and icons for missions, the look
 * of a reward pack, the steps of a progress bar, row layouts and animation clip names. The
 * functions take all they need as arguments and keep nothing between calls, so they can be called
 * in any order. The constants and name tables at the top tie ranks, suits and colours to numbers,
 * and the card functions below rely on that numbering.
 */
#include "events/battlepass/AdventureBoxViewRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kAdventureBoxViewRulesArea = "AdventureBox";
// These numbers are also the positions in kSuitNames, so both must keep the same order.
constexpr int32_t kSpades = 1, kHearts = 2, kDiamonds = 3, kClubs = 4;
constexpr int32_t kRed = 1, kBlack = 2;
constexpr int32_t kAce = 1, kQueen = 12, kKing = 13;

std::string Upper(std::string s) {
  // The cast matters: toupper on a negative char is undefined, and bytes above 127 can be negative
  // where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The size is spelled out, so it must follow the rows: with fewer rows than 17 the rest would hold
// null keys, and building a string from one is undefined.
constexpr std::array<std::pair<GameEventType, const char*>, 17> kKeys{{
    {GameEventType::CollectCard, "adven_box_mission_collect_cards"},
    {GameEventType::CollectCardOfRank, "adven_box_mission_collect_cards_rank"},
    {GameEventType::StartLevel, "adven_box_mission_start_level"},
    {GameEventType::WinLevel, "adven_box_mission_win_level"},
    {GameEventType::WinLevelBetX2, "adven_box_mission_win_level_bet_x2"},
    {GameEventType::WinLevelBetX3, "adven_box_mission_win_level_bet_x3"},
    {GameEventType::WinStreak, "standard_text_win_levels_in_a_row"},
    {GameEventType::CollectStreak, "adven_box_mission_collect_streak"},
    {GameEventType::CollectStreakWithSize, "adven_box_mission_collect_streak_with_size"},
    {GameEventType::CollectEventCurrencyDices, "adven_box_mission_collect_currency_dices"},
    {GameEventType::CollectEventCurrencySlots, "adven_box_mission_collect_currency_slots"},
    {GameEventType::CollectGoldFromLevels, "adven_box_mission_collect_gold_from_levels"},
    {GameEventType::CollectStar, "adven_box_mission_collect_stars"},
    {GameEventType::CollectEventCurrencyVegetables, "adven_box_mission_collect_currency_vegetables"},
    {GameEventType::CollectEventCurrencyDecor, "adven_box_mission_collect_currency_decor"},
    {GameEventType::CollectEventCurrencyGemHunt, "adven_box_mission_collect_currency_gemhunt"},
    {GameEventType::CollectUnusedCards, "adven_box_mission_collect_unused_cards"},
}};

// The index is the rank, ace at 1 to king at 13. "NONE" fills slot 0, which the search skips by
// starting at 1.
constexpr std::array<const char*, 14> kRankNames{"NONE",  "ACE",   "TWO",  "THREE", "FOUR", "FIVE",  "SIX",
                                                 "SEVEN", "EIGHT", "NINE", "TEN",   "JACK", "QUEEN", "KING"};
constexpr std::array<const char*, 5> kSuitNames{"NONE", "SPADES", "HEARTS", "DIAMONDS", "CLUBS"};
}  // namespace

std::string MissionsLocalization::GetLocalizationKey(GameEventType kind, const std::string& filter) {
  // Suit and colour kinds pick their key by the filter, compared exactly: "clubs" in lower case
  // does not match. An unknown filter falls through to the table, which has no row for these two
  // kinds, and ends in the logged error with an empty key.
  if (kind == GameEventType::CollectCardOfSuit) {
    if (filter == "CLUBS") return "adven_box_mission_collect_cards_clubs";
    if (filter == "SPADES") return "adven_box_mission_collect_cards_spades";
    if (filter == "HEARTS") return "adven_box_mission_collect_cards_hearts";
    if (filter == "DIAMONDS") return "adven_box_mission_collect_cards_diamonds";
  }
  if (kind == GameEventType::CollectCardOfColor) {
    if (filter == "RED") return "adven_box_mission_collect_cards_red";
    if (filter == "BLACK") return "adven_box_mission_collect_cards_black";
  }
  for (const auto& [k, key] : kKeys)
    if (k == kind) return key;
  Platform::Log::Error(kAdventureBoxViewRulesArea, "No loc Key for " + std::string(GameEventTypeName(kind)));
  return {};
}

std::vector<MissionIconCard> GenerateMissionIconSet(const std::string& filter) {
  // Unlike the key lookup, the icons accept the filter in any letter case. A filter that names no
  // colour, rank or suit, "NONE" included, gives an empty set.
  const std::string f = Upper(filter);
  if (f == "RED" || f == "BLACK") {
    const int32_t c = f == "RED" ? kRed : kBlack;
    const int32_t suit = c == kRed ? kDiamonds : kSpades;
    return {{suit, kAce, c}, {suit, kKing, c}, {suit, kQueen, c}};
  }
  // A rank shows the same card three times in alternating colours: "seven" gives the seven of
  // diamonds, of spades and of diamonds again.
  for (int32_t r = 1; r < static_cast<int32_t>(kRankNames.size()); ++r)
    if (f == kRankNames[static_cast<size_t>(r)]) return {{kDiamonds, r, kRed}, {kSpades, r, kBlack}, {kDiamonds, r, kRed}};
  for (int32_t s = 1; s < static_cast<int32_t>(kSuitNames.size()); ++s)
    if (f == kSuitNames[static_cast<size_t>(s)]) {
      const int32_t c = s == kSpades || s == kClubs ? kBlack : kRed;
      return {{s, kAce, c}, {s, kKing, c}, {s, kQueen, c}};
    }
  return {};
}

std::string RankSign(int32_t rank) {
  switch (rank) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return rank >= 2 && rank <= 10 ? std::to_string(rank) : std::string();
  }
}

std::string SuitSign(int32_t suit) {
  switch (suit) {
    case kSpades: return "\u2660";
    case kHearts: return "\u2665";
    case kDiamonds: return "\u2666";
    case kClubs: return "\u2663";
    default: return {};
  }
}

const char* RewardsPackStateName(RewardsPackStateType state) {
  switch (state) {
    case RewardsPackStateType::ReadyToClaim: return "ReadyToClaim";
    case RewardsPackStateType::LockedByPremium: return "LockedByPremium";
    case RewardsPackStateType::Claimed: return "Claimed";
    case RewardsPackStateType::Claiming: return "Claiming";
    case RewardsPackStateType::LockedByStage: return "LockedByStage";
    case RewardsPackStateType::UnlockingStage: return "UnlockingStage";
    case RewardsPackStateType::UnlockingPremium: return "UnlockingPremium";
    case RewardsPackStateType::UnlockingPremiumAndStage: return "UnlockingPremiumAndStage";
  }
  return "";
}

RewardsPackStateType GetStateType(const BattlePassRewardsPack& pack, bool isClaiming, int32_t currentStage, bool hasPremium,
                                  int32_t stage, int32_t isUnlocking, float unlockingPremium) {
  using S = RewardsPackStateType;
  // The order of the checks decides which state wins. A running claim comes before the claimed
  // mark, so a pack marked during its claim still shows as claiming.
  if (isClaiming) return S::Claiming;
  if (pack.isClaimed) return S::Claimed;
  // The premium lock hides the stage lock: without the premium, a premium pack reads as locked by
  // it whether or not its stage is reached. The pending value is compared exactly, so callers must
  // pass the constant itself.
  if (pack.isPremium && (unlockingPremium == kPendingPremiumUnlocking || !hasPremium)) return S::LockedByPremium;
  if (currentStage < stage) return unlockingPremium >= 0 ? S::UnlockingPremium : S::LockedByStage;
  if (unlockingPremium >= 0) return S::UnlockingPremiumAndStage;
  return isUnlocking >= 1 ? S::UnlockingStage : S::ReadyToClaim;
}

// Splits one gain of points into a bar run per stage crossed. From stage 2 at 50 of 100 to stage 4
// at 30 of 120 in 1.5 seconds, it gives three steps of 0.5 seconds: 0.5 to 1, 0 to 1, then 0 to
// 0.25.
std::vector<ProgressStep> SplitProgress(const BattlePassProgressState& last, const BattlePassProgressState& current,
                                        float totalDuration, const std::function<int32_t(int32_t)>& nextStageExperience) {
  std::vector<ProgressStep> out;
  if (last.stageNumber == current.stageNumber && last.levelExperience == current.levelExperience) return out;
  // A drop to a lower stage counts as zero stages crossed, which leaves a single step straight
  // from the old fill to the new one.
  const int32_t delta = std::max(0, current.stageNumber - last.stageNumber);
  const float each = totalDuration / static_cast<float>(std::max(1, delta + 1));
  for (int32_t i = 0; i <= delta; ++i) {
    ProgressStep s;
    s.from = i == 0 ? last.NormalizedLevelExperience() : 0.f;
    s.to = i == delta ? current.NormalizedLevelExperience() : 1.f;
    s.fromValue = i == 0 ? last.levelExperience : 0;
    s.maxValue = nextStageExperience ? nextStageExperience(last.stageNumber + i) : 0;
    // Only the last step stops at the current points; those before it run to the stage's full
    // amount, which is 0 when no callback is given.
    s.toValue = i == delta ? current.levelExperience : s.maxValue;
    s.isMaxLevel = i == delta && current.isMaxExperienceReached;
    s.stage = last.nextStageNumber + i;
    s.duration = each;
    out.push_back(s);
  }
  return out;
}

std::string StageString(int32_t stage) {
  const int32_t n = AdventureBoxRewardsController::STAGES_PER_TIER;
  // Stages count from 0 and the label from 1, starting again in each tier. Adding n before the
  // second remainder keeps -1 from giving a negative: it shows as n.
  return std::to_string(((stage % n) + n) % n + 1);
}

bool IsRewardPrimal(int32_t count, int32_t position) {
  // The first row's length for each count from one to twelve.
  static constexpr std::array<int32_t, 13> kPrimary{0, 1, 2, 3, 4, 3, 2, 3, 4, 4, 5, 5, 5};
  // A count outside the table, or a position past the count, goes to the first row. With seven
  // rewards, positions 0 to 2 are in the first row and 3 to 6 in the second.
  if (count <= 0 || count >= static_cast<int32_t>(kPrimary.size()) || position >= count) return true;
  return position < kPrimary[static_cast<size_t>(count)];
}

// Five rewards leave two in the second row, but six leave four, so the row shrinks from there on.
float SecondaryRowScale(int32_t count) { return count < 6 ? 1.f : 0.7f; }

int32_t GetCappedStage(int32_t stageNumber) {
  if (stageNumber < 0) return 0;
  return stageNumber % AdventureBoxRewardsController::STAGES_PER_TIER;
}

float GetStageViewPos(int32_t stage, float cardWidth, float stageProgress) {
  // With no stage reached yet the position is 0 and the progress is ignored. Otherwise, halfway
  // past a tier's second stage with cards 200 wide gives 200 + 100 = 300.
  if (stage == -1) return 0;
  return cardWidth * static_cast<float>(GetCappedStage(stage)) + cardWidth * stageProgress;
}

bool NeedToShowTicketBait(bool hasPremium, int64_t nowMs, int64_t lastShownMs, int32_t currentStage) {
  // The stage counts from 0, hence the + 1 before it is compared with the minimum.
  return !hasPremium && nowMs - lastShownMs >= kTicketBaitTimeoutMs && currentStage + 1 >= kMinStageTicketBait;
}

std::vector<RewardData> MergeBoosterTimes(std::vector<RewardData> rewards) {
  const auto isTime = [](const RewardData& r) {
    return r.RewardType == RewardTypes::boosterTornadoTime || r.RewardType == RewardTypes::boosterWildCardsTime ||
           r.RewardType == RewardTypes::boosterExtraCardsTime;
  };
  // Summed in 64 bits and capped on the way back, so large times cannot overflow the 32-bit count.
  int64_t sum = 0;
  bool any = false;
  for (const RewardData& r : rewards)
    if (isTime(r)) {
      any = true;
      sum += r.Count;
    }
  // Even a single timed booster is replaced below: it becomes a tornado time entry at the end of
  // the list. Times of 300 and 600 around a gold reward become the gold, then one entry of 900.
  if (!any) return rewards;
  rewards.erase(std::remove_if(rewards.begin(), rewards.end(), isTime), rewards.end());
  RewardData merged;
  merged.RewardType = RewardTypes::boosterTornadoTime;
  merged.Count = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  rewards.push_back(merged);
  return rewards;
}

const char* TicketBaitRewardsClip(bool isSuperPrize, bool isCardBackAvailable) {
  if (isSuperPrize && isCardBackAvailable) return "AllAppear";
  if (isSuperPrize) return "NoCardBackAppear";
  if (isCardBackAvailable) return "NoSuperPrizeAppear";
  return "OnlyHarvestBonusAppear";
}

std::string PopupProgressText(int32_t lastProgress, int32_t currentProgress) {
  // Widened before subtracting, since the difference of two 32-bit values may not fit in 32 bits.
  // The sign is written separately and the formatter gets the magnitude; no change shows with a
  // plus.
  const int64_t d = static_cast<int64_t>(currentProgress) - lastProgress;
  return (d >= 0 ? "+" : "-") + Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(d >= 0 ? d : -d);
}

const char* PopupCounterClip(int32_t currentProgress, int32_t targetProgress) {
  return currentProgress < targetProgress ? "Counter_no_complete" : "Counter_complete";
}

// A smaller value means the bar has wrapped: from 0.8 to 0.2 it first fills to 1, then restarts
// from 0 up to 0.2. With no earlier value, the bar is put in place by a move of zero duration.
std::vector<GoalsBarMove> GoalsBarMoves(std::optional<float> last, float value) {
  if (!last) return {{value, value, 0.f}};
  if (value < *last) return {{*last, 1.f, kGoalsTweenSeconds}, {0.f, value, kGoalsTweenSeconds}};
  return {{*last, value, kGoalsTweenSeconds}};
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(AdventureBoxViewRules)

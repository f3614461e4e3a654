/*
 * Holds the duel dialogs' decisions apart from their views: translating button names, picking
 * chest cards, lighting stars, placing reward rows and wording reasons and times. Button texts are
 * matched against two constant tables, while card buttons carry an index after a prefix and have
 * their own parser. Nothing is remembered here between calls; PickStreakChestCard changes the
 * record it is given and StarLitByCount advances the caller's nextStar. Refused input comes back
 * as an empty optional, leaving both untouched.
 */
#include "events/pvp/PvpDialogRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "data/PvpCompetitionData.h"

namespace Tillbrook::Game {
namespace {

// Keep the size in step with the rows: too many rows don't compile, too few leave zeroed pairs
// whose empty name would match an empty text in ParseIn.
constexpr std::array<std::pair<PvpCompetitionDialogActions, std::string_view>, 15> kDialogActions{{
    {PvpCompetitionDialogActions::None, "None"},
    {PvpCompetitionDialogActions::Quit, "Quit"},
    {PvpCompetitionDialogActions::LookForOpponent, "LookForOpponent"},
    {PvpCompetitionDialogActions::AboardLooking, "AboardLooking"},
    {PvpCompetitionDialogActions::ResetTimer, "ResetTimer"},
    {PvpCompetitionDialogActions::CloseResetTimerPopup, "CloseResetTimerPopup"},
    {PvpCompetitionDialogActions::CloseInternetConnectionPopup, "CloseInternetConnectionPopup"},
    {PvpCompetitionDialogActions::StartTutorialLevel, "StartTutorialLevel"},
    {PvpCompetitionDialogActions::OpenLeaderboardsChest, "OpenLeaderboardsChest"},
    {PvpCompetitionDialogActions::CollectLeaderboardsReward, "CollectLeaderboardsReward"},
    {PvpCompetitionDialogActions::SelectCard, "SelectCard"},
    {PvpCompetitionDialogActions::CollectStreakReward, "CollectStreakReward"},
    {PvpCompetitionDialogActions::SavePointsStreak, "SavePointsStreak"},
    {PvpCompetitionDialogActions::AgreeToLoosePointsStreak, "AgreeToLoosePointsStreak"},
    {PvpCompetitionDialogActions::EditProfile, "EditProfile"},
}};

constexpr std::array<std::pair<PvpCompetitionResultDialogActions, std::string_view>, 6> kResultActions{{
    {PvpCompetitionResultDialogActions::None, "None"},
    {PvpCompetitionResultDialogActions::Quit, "Quit"},
    {PvpCompetitionResultDialogActions::Collect, "Collect"},
    {PvpCompetitionResultDialogActions::Continue, "Continue"},
    {PvpCompetitionResultDialogActions::Skip, "Skip"},
    {PvpCompetitionResultDialogActions::GoToFarm, "GoToFarm"},
}};

// An action without a row gives an empty view. The views point at string literals, so they stay
// valid after the call.
template <class E, size_t N>
std::string_view NameIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return {};
}

// The match is exact, case included: "SelectCard" is found, "SelectCard_3" is not and needs
// ParseSelectCardAction.
template <class E, size_t N>
std::optional<E> ParseIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view text) {
  for (const auto& [v, name] : table)
    if (name == text) return v;
  return std::nullopt;
}

constexpr std::string_view kSelectCardPrefix = "SelectCard_";
}  // namespace

std::string_view NameOf(PvpCompetitionDialogActions action) { return NameIn(kDialogActions, action); }
std::optional<PvpCompetitionDialogActions> ParsePvpCompetitionDialogAction(std::string_view text) {
  return ParseIn(kDialogActions, text);
}
std::string_view NameOf(PvpCompetitionResultDialogActions action) { return NameIn(kResultActions, action); }
std::optional<PvpCompetitionResultDialogActions> ParsePvpCompetitionResultDialogAction(std::string_view text) {
  return ParseIn(kResultActions, text);
}

std::string SelectCardAction(int32_t cardIndex) { return std::string(kSelectCardPrefix) + std::to_string(cardIndex); }

// Reverses SelectCardAction: with 9 cards "SelectCard_4" gives 4, while "SelectCard_9" is out of
// range and "SelectCard_-1" fails on the minus sign.
std::optional<int32_t> ParseSelectCardAction(std::string_view text, int32_t cardCount) {
  // substr shortens itself to a text smaller than the prefix, which then compares unequal; past
  // this check the second substr can't start beyond the end.
  if (text.substr(0, kSelectCardPrefix.size()) != kSelectCardPrefix) return std::nullopt;
  const std::string_view digits = text.substr(kSelectCardPrefix.size());
  // At most nine digits: the index is read without any overflow before it is checked.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int32_t index = 0;
  for (const char c : digits) {
    // The cast matters: std::isdigit is undefined for a negative char.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    index = index * 10 + (c - '0');
  }
  if (index >= cardCount) return std::nullopt;
  return index;
}

// One pick is always granted on top of the rewarded ones: a count of 0 allows 1 pick, 2 allows 3.
int32_t MaxPickableCards(const PvpCompetitionData& record) { return record.RewardedCardsCount + 1; }

// The reward follows the order of picks, not the card tapped. With pending rewards A, B, C, D and
// two picks allowed, tapping card 5 gives A, then card 0 gives B, sets lastPick and returns C and
// D as the rest. Every check comes before the first write, so a refused pick changes nothing and
// notifies nobody.
std::optional<StreakChestPick> PickStreakChestCard(PvpCompetitionData& record, int32_t card, int32_t cardCount) {
  if (card < 0 || card >= cardCount) return std::nullopt;
  if (record.AlreadyPickedPointsStreakRewards.ContainsKey(card)) return std::nullopt;
  const int32_t picked = record.PickedPointsStreakRewardCounter;
  if (picked >= MaxPickableCards(record)) return std::nullopt;
  // No chest (or a chest whose list is shorter than its picks): nothing to show on the card.
  if (picked < 0 || picked >= static_cast<int32_t>(record.PendingPointsStreakRewards.size())) return std::nullopt;
  StreakChestPick pick;
  pick.card = card;
  pick.reward = record.PendingPointsStreakRewards[static_cast<size_t>(picked)];
  record.AlreadyPickedPointsStreakRewards.Set(card, pick.reward);
  record.PickedPointsStreakRewardCounter = picked + 1;
  if (record.PickedPointsStreakRewardCounter == MaxPickableCards(record)) {
    pick.lastPick = true;
    // The counter is at most the list's size after the check above, so the range is valid and may
    // be empty.
    pick.rest.assign(record.PendingPointsStreakRewards.begin() + record.PickedPointsStreakRewardCounter,
                     record.PendingPointsStreakRewards.end());
  }
  // Comes after both writes, so listeners see the card and the counter agree.
  record.Notify();
  return pick;
}

// Lights at most one star per call, so a count that jumps needs repeated calls. With maxScore 200
// and grades 30, 60, 90, a count of 130 is 65 percent: the first call returns 0, the next 1, then
// nothing.
std::optional<int32_t> StarLitByCount(int32_t winnerCount, int32_t winnerFinal, int32_t maxScore, int32_t stars,
                                      const std::vector<int32_t>& grades, int32_t& nextStar) {
  if (stars == 1) {
    // A lone star ignores the grades and waits for the final count; nextStar keeps it from
    // lighting twice.
    if (nextStar == 0 && winnerCount == winnerFinal) {
      nextStar = 1;
      return 0;
    }
    return std::nullopt;
  }
  // Also keeps the division below from a zero maxScore.
  if (maxScore <= 0 || nextStar < 0 || nextStar >= static_cast<int32_t>(grades.size())) return std::nullopt;
  const double share = static_cast<double>(winnerCount) / static_cast<double>(maxScore) * 100.0;
  if (share < grades[static_cast<size_t>(nextStar)]) return std::nullopt;
  // Returns the star just lit and moves the caller on to the next.
  return nextStar++;
}

std::vector<int32_t> RewardLinesFor(int32_t extraRows) {
  switch (extraRows) {
    case 1: return {1};
    case 2: return {2, 2};
    case 3: return {2, 2, 2};
    case 4: return {1, 2, 2, 2};
    default: return {};
  }
}

// Builds a localization key from the name in lower case, so TIME_OUT gives "pvp_reason_time_out".
// The spelling of each name is part of its key; changing one changes the text looked up.
std::string ReasonKey(GameResultReasonTypes reason) {
  std::string name;
  switch (reason) {
    case GameResultReasonTypes::NONE: name = "NONE"; break;
    case GameResultReasonTypes::PLAYER_DISCONNECTED: name = "PLAYER_DISCONNECTED"; break;
    case GameResultReasonTypes::OPPONENT_DISCONNECTED: name = "OPPONENT_DISCONNECTED"; break;
    case GameResultReasonTypes::PLAYER_COLLECTED_ALL_CARDS: name = "PLAYER_COLLECTED_ALL_CARDS"; break;
    case GameResultReasonTypes::OPPONENT_COLLECTED_ALL_CARDS: name = "OPPONENT_COLLECTED_ALL_CARDS"; break;
    case GameResultReasonTypes::PLAYER_LEFT_GAME: name = "PLAYER_LEFT_GAME"; break;
    case GameResultReasonTypes::OPPONENT_LEFT_GAME: name = "OPPONENT_LEFT_GAME"; break;
    case GameResultReasonTypes::TIME_OUT: name = "TIME_OUT"; break;
    case GameResultReasonTypes::PLAYER_DESCISION: name = "PLAYER_DESCISION"; break;
    case GameResultReasonTypes::OPPONENT_DESCISION: name = "OPPONENT_DESCISION"; break;
  }
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "pvp_reason_" + name;
}

int64_t CoolDownRemainingMs(int64_t defeatTime, int32_t defeatTimerSeconds, int64_t now) {
  // Seconds are widened before the multiplication, as 32 bits would overflow above 2147483
  // seconds. A negative result means the time is past.
  return defeatTime + static_cast<int64_t>(defeatTimerSeconds) * 1000 - now;
}

// Minutes don't roll over into hours: 3725 gives "62:05". Negative input shows "00:00".
std::string MinutesSecondsText(int64_t seconds) {
  const int64_t s = std::max<int64_t>(seconds, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  return text;
}

}  // namespace Tillbrook::Game

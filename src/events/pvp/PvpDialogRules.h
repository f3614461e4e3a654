#pragma once
// The rules of the duel dialogs that hold without a view: the names of the dialogs' button actions,
// the streak chest's picks, the star count of the result dialog and its line layout, the texts of a
// result's reason and of the cool-down's countdown. The dialogs (events/pvp/PvpCompetitionDialog.h
// and its neighbours) play them; the tests read them as tables.
//
// The streak chest: the record holds the chest's cards in hand-out order (the first
// RewardedCardsCount are what the player receives, then the empty card), and the player may open
// RewardedCardsCount + 1 cards. Whichever card is tapped shows the next reward of that order, so the
// last allowed pick always reveals the empty card; the picks are saved as they are made.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/EventRecords.h"
#include "data/GameResult.h"

namespace Tillbrook::Game {

class PvpCompetitionData;

// The duel dialog's buttons report the name of one of these (a chest card: "SelectCard_" and its
// index).
enum class PvpCompetitionDialogActions : int32_t {
  None = 0,
  Quit = 1,
  LookForOpponent = 2,
  AboardLooking = 3,
  ResetTimer = 4,
  CloseResetTimerPopup = 5,
  CloseInternetConnectionPopup = 6,
  StartTutorialLevel = 7,
  OpenLeaderboardsChest = 8,
  CollectLeaderboardsReward = 9,
  SelectCard = 10,
  CollectStreakReward = 11,
  SavePointsStreak = 12,
  AgreeToLoosePointsStreak = 13,
  EditProfile = 14,
};
std::string_view NameOf(PvpCompetitionDialogActions action);
// The value a button's text names exactly; none for any other text.
std::optional<PvpCompetitionDialogActions> ParsePvpCompetitionDialogAction(std::string_view text);
// A chest card's action text.
std::string SelectCardAction(int32_t cardIndex);
// The card a chest card's action names: "SelectCard_" followed by nothing but digits, an index of
// one of the layer's `cardCount` cards. None for anything else (a sign, a space, a number too large).
std::optional<int32_t> ParseSelectCardAction(std::string_view text, int32_t cardCount);

// The result dialog's buttons.
enum class PvpCompetitionResultDialogActions : int32_t { None = 0, Quit = 1, Collect = 2, Continue = 3, Skip = 4, GoToFarm = 5 };
std::string_view NameOf(PvpCompetitionResultDialogActions action);
std::optional<PvpCompetitionResultDialogActions> ParsePvpCompetitionResultDialogAction(std::string_view text);

// --- the streak chest ---

// How many chest cards the player may open.
int32_t MaxPickableCards(const PvpCompetitionData& record);
// A pick made: the card, the reward it shows, and, after the last allowed pick, the rewards of the
// cards left closed (the rest of the list, in order).
struct StreakChestPick {
  int32_t card = 0;
  RewardData reward;
  bool lastPick = false;
  std::vector<RewardData> rest;
};
// Opens the tapped card of a chest of `cardCount` cards: the next reward of the list goes to it and
// is saved. None (nothing changes) for a card already open, after the last allowed pick, for a
// card outside the layer, and when the list holds no reward for the pick (no chest).
std::optional<StreakChestPick> PickStreakChestCard(PvpCompetitionData& record, int32_t card, int32_t cardCount);

// --- the result dialog ---

// The count-up lights the stars one at a time: `nextStar` is the index of the next star to light.
// With one star, the first lights when the winner's count reaches the winner's final score; with
// more, the next lights when the count's share of `maxScore` reaches its grade (percent). Returns
// the index lit at this step (at most one), none when none lights.
std::optional<int32_t> StarLitByCount(int32_t winnerCount, int32_t winnerFinal, int32_t maxScore, int32_t stars,
                                      const std::vector<int32_t>& grades, int32_t& nextStar);
// The result dialog's rows of extra event currencies by their number: which of its two lines (1 or
// 2) holds each row; empty for a number without a layout (none, or more than four).
std::vector<int32_t> RewardLinesFor(int32_t extraRows);
// "pvp_reason_" and the reason's name in lower case ("pvp_reason_time_out").
std::string ReasonKey(GameResultReasonTypes reason);

// --- the cool-down ---

// Milliseconds of the cool-down left at `now`: DefeatTime plus the cool-down's seconds, in 64 bits
// (a cool-down of more than 24 days must not wrap).
int64_t CoolDownRemainingMs(int64_t defeatTime, int32_t defeatTimerSeconds, int64_t now);
// Whole seconds as minutes and seconds, two digits at least each ("01:15", "60:00": no hours).
std::string MinutesSecondsText(int64_t seconds);

}  // namespace Tillbrook::Game

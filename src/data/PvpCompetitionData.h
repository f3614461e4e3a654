#pragma once
// The duels' record: the "PvpCompetition" sub-record of the player's profile. It holds the run's
// board (its competitors, the player's row, the previous run's result, the points over time, the
// last place), the player's pace and win streak, the cool-down after a lost duel, the duel waiting
// to be taken over by the map, the streak chest and the bags the duels draw from. The duel event
// (events/pvp/) owns the meaning of every field; their stored names and defaults are here so that
// the profile and its migration read and write them.
//
// The board's last shown points and place and the run counter of the previous results are kept in
// memory only: they start at 0 with every start of the application.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/EventRecords.h"
#include "data/GameBalancers.h"
#include "data/SerializableDictionary.h"

namespace Tillbrook::Game {

// Opened chest cards: card id to the reward it showed.
using IdRewardMap = SerializableDictionary<std::int32_t, RewardData>;

class PvpCompetitionData : public BaseEventDataItem, public ILeaderboardUserData {
  TB_DATA_ITEM(PvpCompetitionData)
 public:
  std::int64_t DefeatTime = 0;              // Unix ms: the start of the cool-down; 0 = none
  std::int64_t PendingGameResultTime = 0;   // Unix ms: when the last duel started
  bool PendingGameResult = false;           // a duel started and not yet taken over by the map
  std::int32_t LastOpponentDifficulty = 0;  // the last opponent's difficulty; -1 after a new run
  float PlayerPace = 0;
  bool HasAnyPvpDefeat = false;
  std::int32_t PlayedLevelsCount = 0;
  std::int32_t CompletedLevelsCount = 0;
  std::int32_t LastPlayedLevelIndex = 0;
  std::int32_t Points = 0;
  std::int32_t PendingPoints = 0;
  bool PendingSaveStreakDecision = false;
  std::vector<RewardData> pendingLeaderboardRewards;
  std::vector<RewardData> PendingPointsStreakRewards;
  IdRewardMap AlreadyPickedPointsStreakRewards;
  std::vector<std::int32_t> RewardedCardsBag;
  std::int32_t PickedPointsStreakRewardCounter = 0;
  std::int32_t RewardedCardsCount = 0;
  std::int32_t ClaimedPointsStreakRewardCounter = 0;
  std::vector<GameBalancers> GameBalanceBag;
  std::vector<std::int32_t> OpponentsBag;
  std::int32_t PointsStreak = 0;
  std::optional<std::vector<TournamentPlayerData>> botsList;  // none until the first board
  std::optional<TournamentPlayerData> tournamentPlayerData;
  PreviousLbData previousLbData;
  std::optional<std::vector<TimePointsPair>> currentTimePointsMap;
  std::int32_t leaderboardPlace = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_FR(DefeatTime, Clamped(0, kLatestStoredMs));
    TB_FR(PendingGameResultTime, Clamped(0, kLatestStoredMs));
    TB_F(PendingGameResult);
    TB_FR(LastOpponentDifficulty, Within(-1, 2));
    TB_F(PlayerPace);
    TB_F(HasAnyPvpDefeat);
    TB_FR(PlayedLevelsCount, Clamped(0, kMaxStoredAmount));
    TB_FR(CompletedLevelsCount, Clamped(0, kMaxStoredAmount));
    TB_FR(LastPlayedLevelIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(Points, Clamped(0, kMaxStoredAmount));
    TB_FR(PendingPoints, Clamped(0, kMaxStoredAmount));
    TB_F(PendingSaveStreakDecision);
    TB_F(pendingLeaderboardRewards);
    TB_F(PendingPointsStreakRewards);
    TB_F(AlreadyPickedPointsStreakRewards);
    TB_F(RewardedCardsBag);
    TB_FR(PickedPointsStreakRewardCounter, Clamped(0, kMaxStoredAmount));
    TB_FR(RewardedCardsCount, Clamped(0, kMaxStoredAmount));
    TB_FR(ClaimedPointsStreakRewardCounter, Clamped(0, kMaxStoredAmount));
    TB_F(GameBalanceBag);
    TB_F(OpponentsBag);
    TB_FR(PointsStreak, Clamped(0, kMaxStoredAmount));
    TB_F(botsList);
    TB_F(tournamentPlayerData);
    TB_F(previousLbData);
    TB_F(currentTimePointsMap);
    TB_FR(leaderboardPlace, Clamped(0, kMaxStoredAmount));
  }

  // --- the board's record ---
  std::vector<TournamentPlayerData>& BotsList() override {
    if (!botsList) botsList.emplace();
    return *botsList;
  }
  std::optional<TournamentPlayerData>& PlayerRow() override { return tournamentPlayerData; }
  PreviousLbData& PreviousLb() override { return previousLbData; }
  std::vector<TimePointsPair>& CurrentTimePointsMap() override {
    if (!currentTimePointsMap) currentTimePointsMap.emplace();
    return *currentTimePointsMap;
  }
  std::int32_t& LastShownLBPoints() override { return lastShownLBPoints_; }
  std::int32_t& LastShownLBPlace() override { return lastShownLBPlace_; }
  std::int32_t& TournamentIndex() override { return tournamentIndex_; }
  std::int32_t& LeaderboardPlace() override { return leaderboardPlace; }
  // The duels report the player's saved row.
  std::int32_t ResultPlace() const override { return tournamentPlayerData ? tournamentPlayerData->place : 0; }
  std::int32_t ResultPoints() const override { return tournamentPlayerData ? tournamentPlayerData->points : 0; }
  void SaveBoard() override { Notify(); }
  void MarkBoardChanged() override { MarkChanged(); }

 private:
  std::int32_t lastShownLBPoints_ = 0;
  std::int32_t lastShownLBPlace_ = 0;
  std::int32_t tournamentIndex_ = 0;
};

}  // namespace Tillbrook::Game

#pragma once
// Plain records kept in the player's profile, and the profile's catalog record of new-player values.
#include <cstdint>
#include <string>

#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "data/ProfileSubRecords.h"

namespace Tillbrook::Game {

// The stored fields of a finished round (the round's own record type).
template <class V>
void VisitFields(GameResult& r, V& v) {
  RangedField(v, "result", r.result, Kinds(GameResultTypes::NONE, GameResultTypes::DEFEAT_WITH_BOOSTER));
  RangedField(v, "globalLevelId", r.globalLevelId, Clamped(0, kMaxStoredAmount));
  RangedField(v, "prestigeLevelType", r.prestigeLevelType, Kinds(PrestigeLevelType::None, PrestigeLevelType::Level_5));
  RangedField(v, "gameType", r.gameType, Kinds(GameType::Regular, GameType::Hard));
  v("replay", r.replay);
  RangedField(v, "pvpGameResultReasonTypes", r.pvpGameResultReasonTypes,
              Kinds(GameResultReasonTypes::NONE, GameResultReasonTypes::OPPONENT_DESCISION));
}

struct AttemptToWinModel {
  std::int32_t level = 0;
  std::int32_t attemptToWin = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(level, Clamped(0, kMaxStoredAmount));
    TB_FR(attemptToWin, Clamped(0, kMaxStoredAmount));
  }
};

// One day's win counters.
struct DailyPlayStatistic {
  static constexpr std::int32_t NUMBER_WON_OF_PROGRESS_LIMITER_TURNS = 3;
  static constexpr std::int32_t NEXT_WON_GAME = 1;

  std::int64_t day = 0;  // date ticks of the day
  std::int32_t dailyWinCounter = 0;
  std::int32_t sessionWinCounter = 0;  // not stored
  std::int32_t indexOfLastMarker = 0;  // not stored

  template <class V>
  void Fields(V& v) {
    TB_FR(day, Clamped(0, kLatestStoredTicks));
    TB_FR(dailyWinCounter, Clamped(0, kMaxStoredAmount));
  }
  std::int32_t DailyWinCounter() const { return dailyWinCounter; }
  std::int32_t SessionWinCounter() const { return sessionWinCounter; }
  void AddWon() {
    ++dailyWinCounter;
    ++sessionWinCounter;
  }
  bool WasNewThreeGamesFinished() const { return sessionWinCounter - indexOfLastMarker >= NUMBER_WON_OF_PROGRESS_LIMITER_TURNS; }
  void SaveIndexOfLastMarkerForProgressLimiter() { indexOfLastMarker = sessionWinCounter + NEXT_WON_GAME; }
};

// The daily limit of extra coins.
struct LastEarnCoinsPerDay {
  static constexpr std::int32_t LIMIT_MULTIPLE = 10;

  std::int64_t lastDay = 0;  // date ticks
  std::int64_t coins = 0;
  std::int32_t limit = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(lastDay, Clamped(0, kLatestStoredTicks));
    TB_FR(coins, Clamped(0, kMaxStoredAmount));
    TB_FR(limit, Clamped(0, kMaxStoredAmount));
  }
  std::int32_t Limit() const { return limit; }
  void SetPriceOfLevel(std::int32_t price) { limit = price * LIMIT_MULTIPLE; }
};

// The catalog record of new-player values ("Config/" + "Profile", record 1).
class ProfileData : public DataItem {
  TB_DATA_ITEM(ProfileData)
 public:
  std::shared_ptr<HarvestData> Harvest = std::make_shared<HarvestData>();
  std::shared_ptr<FreeHelpersData> freeHelpers = std::make_shared<FreeHelpersData>();
  std::int32_t coins = 0;
  std::int32_t selectedStepIndex = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(Harvest);
    TB_F(freeHelpers);
    TB_F(coins);
    TB_F(selectedStepIndex);
  }
};

}  // namespace Tillbrook::Game

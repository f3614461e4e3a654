#pragma once
// The racing event's record in the player's profile (the profile's RacingUserData): the league
// (stage) being raced, the race's five racers (the player and the simulated rivals) with their
// shown and pending scores and places, the rivals' saved models, and the progress gift's score and
// the last gift and podium reward claimed. The event (events/racing/) owns the meaning of the
// fields; their stored names, defaults and the ranges a race can produce live here.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/DataItem.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

// How a simulated rival races: the type only picks its settings per league.
enum class RacingBotType : std::int32_t { Antagonist = 0, Leader = 1, Equal1 = 2, Equal2 = 3, Outsider = 4 };
inline constexpr std::int32_t kLastRacingBotType = 4;

// The most racers a race holds (the player and a rival of every type) is far below this; a stored
// place beyond it is no race's.
inline constexpr double kMaxRacePlace = 64;
// A league index a save can hold (-1: no race started).
inline constexpr double kMaxRacingStage = 100'000;

// One racer of a race: the player (Id 0) or a rival (its identity's id).
struct RacerProfile {
  std::int32_t Id = 0;
  std::int32_t CurrentScore = 0;  // shown on the track
  std::int32_t PendingScore = 0;  // won, not shown yet
  std::int32_t PlaceInRace = 0;   // 0 until it finishes, then its place from 1
  std::int32_t Rank = 0;          // the rank on its avatar

  template <class V>
  void Fields(V& v) {
    TB_FR(Id, Within(0, kMaxStoredAmount));
    TB_FR(CurrentScore, Clamped(0, kMaxStoredAmount));
    TB_FR(PendingScore, Clamped(0, kMaxStoredAmount));
    TB_FR(PlaceInRace, Within(0, kMaxRacePlace));
    TB_FR(Rank, Clamped(0, kMaxStoredAmount));
  }
  std::int32_t TotalScore() const { return CurrentScore + PendingScore; }
  void ApplyPendingScore() {
    CurrentScore += PendingScore;
    PendingScore = 0;
  }
  bool operator==(const RacerProfile&) const = default;
};

// The saved part of a simulated rival: who it is, how it races, how many of its games were played.
struct RacingBotModel {
  std::int32_t id = 0;
  RacingBotType type = RacingBotType::Antagonist;
  std::int32_t playedGames = 0;
  std::int32_t Rank = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(id, Within(0, kMaxStoredAmount));
    TB_FR(type, Within(0, kLastRacingBotType));
    TB_FR(playedGames, Clamped(0, kMaxStoredAmount));
    TB_FR(Rank, Clamped(0, kMaxStoredAmount));
  }
  bool operator==(const RacingBotModel&) const = default;
};

class RacingUserData : public BaseEventDataItem {
  TB_DATA_ITEM(RacingUserData)
 public:
  std::int32_t CurrentStage = 0;
  std::int32_t CurrentProgressGiftScore = 0;
  std::int32_t PendingProgressGiftScore = 0;
  std::int32_t LastClaimedProgressGiftId = -1;
  std::int32_t LastClaimedVictoryRewardId = -1;
  std::optional<RacerProfile> UserProfile;
  std::vector<RacerProfile> Opponents;
  std::int64_t raceStartTime = 0;  // Unix ms
  std::vector<RacingBotModel> botsData;
  bool IsLastRaceUnfinished = false;
  std::int32_t levelsWonForRace = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_FR(CurrentStage, Within(-1, kMaxRacingStage));
    TB_FR(CurrentProgressGiftScore, Clamped(0, kMaxStoredAmount));
    TB_FR(PendingProgressGiftScore, Clamped(0, kMaxStoredAmount));
    TB_FR(LastClaimedProgressGiftId, Within(-1, kMaxStoredAmount));
    TB_FR(LastClaimedVictoryRewardId, Within(-1, kMaxRacingStage));
    TB_F(UserProfile);
    TB_F(Opponents);
    TB_FR(raceStartTime, Clamped(0, kLatestStoredSecond * 1000));
    TB_F(botsData);
    TB_F(IsLastRaceUnfinished);
    TB_FR(levelsWonForRace, Clamped(0, kMaxStoredAmount));
  }

  // The gift bar, shown and pending together, has reached the gift's cost.
  bool IsProgressGiftReady(std::int32_t targetScore) const {
    return static_cast<std::int64_t>(CurrentProgressGiftScore) + PendingProgressGiftScore >= targetScore;
  }
  // The pending gift score is shown: it moves into the shown score, saved.
  void ApplyPendingProgressGiftScore();
};

}  // namespace Tillbrook::Game

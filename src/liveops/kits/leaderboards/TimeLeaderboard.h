#pragma once
// The time engine of a tournament: 30 simulated competitors whose points are a pure function of
// the run's elapsed share, scaled so that a player who scores what he scored in his previous run
// ends near a target place chosen from his previous place; one competitor replays the player's own
// previous run in time. Its arithmetic is single precision, rounded to the nearest integer with
// halves to the even neighbour, as the shares are configured for.
//
// The engine keeps nothing of its own beyond its parameters: the rows, the running time map and
// the previous result live in the event's record (a tournament record, or the duels' record) and
// are saved after each change.
//
// The elapsed share is held to 0..1: before the run's start no competitor has fewer points than
// its starting tenth, and a run no longer than the last three hours counts as over once it began.
// A results table whose values are not all above 0 (or that is shorter than 10 values) is refused
// when its configuration loads; the engine also counts a share of 0 or less as 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct LeaderboardParams {
  int32_t MinPointsStep = 10;
  int32_t DefaultPlayerPlace = 1;
  int32_t DefaultPlayerPoints = 600;
  int32_t MinPointsToCountAsPlayed = 1;
  std::vector<float> DefaultResultsTable{2.0f,  1.8f,  1.6f,  1.45f, 1.3f,  1.2f,  1.1f,  1.0f,  0.92f, 0.85f,
                                         0.78f, 0.7f,  0.62f, 0.55f, 0.48f, 0.42f, 0.36f, 0.3f,  0.25f, 0.2f,
                                         0.16f, 0.13f, 0.1f,  0.08f, 0.06f, 0.05f, 0.04f, 0.03f, 0.02f, 0.01f};

  template <class V>
  void Fields(V& v) {
    TB_F(MinPointsStep);
    TB_F(DefaultPlayerPlace);
    TB_F(DefaultPlayerPoints);
    TB_F(MinPointsToCountAsPlayed);
    TB_F(DefaultResultsTable);
  }
  // At least 10 values, every one above 0, and a step of 1 or more.
  bool IsValid() const;
};

struct LeaderboardTime {
  int64_t StartTime = 0;
  int64_t EndTime = 0;
};

// The two engines' configuration of one tournament.
class LeaderboardConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LeaderboardConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  LeaderboardParams Params;
  TournamentLeaderboardConfig TournamentParams;

  template <class V>
  void Fields(V& v) {
    TB_F(Params);
    TB_F(TournamentParams);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<LeaderboardConfig>& c);
};

class ILeaderboardManager {
 public:
  virtual ~ILeaderboardManager() = default;
  virtual std::vector<TournamentPlayerData> LeaderboardData() = 0;
  virtual LeaderboardTime LBTime() const = 0;
  virtual void Refresh() = 0;
  virtual TournamentLeaderboardManager::Data LeaderboardDataOld() = 0;
  virtual void AddPlayerPoints(int32_t amount) = 0;
  virtual void SetPlayerPoints(int32_t amount) = 0;
  virtual void CreateNewBotsAndTimePointsMap() = 0;
  virtual void TrySaveDataToPreviousLb() = 0;
  virtual void SendTournamentResultEvent(int32_t prizes, const std::string& type) = 0;
  virtual int32_t GetPlayerPlace() = 0;
  virtual bool IsDummy() const { return false; }
};

class LeaderboardManager : public ILeaderboardManager {
 public:
  static constexpr float MIN_PERCENT = 0.1f;
  static constexpr int32_t BOTS_AMOUNT = 30;
  static constexpr float REGISTERED_UNKNOWN_RATIO = 0.7f;
  static constexpr int32_t MAX_DESIRED_PLACE = 9;
  static constexpr int32_t UP_PLACE_SHIFT = 5;
  static constexpr int32_t DOWN_PLACE_SHIFT = 2;
  static constexpr int64_t FINAL_BEFORE_END_MS = 3 * 3'600'000;

  LeaderboardManager(LeaderboardParams params, LeaderboardTime time, TournamentWorld world);

  std::vector<TournamentPlayerData> LeaderboardData() override { return GetLeaderboardDataForCurrentTime(); }
  LeaderboardTime LBTime() const override { return time_; }
  void Refresh() override;
  TournamentLeaderboardManager::Data LeaderboardDataOld() override;
  void AddPlayerPoints(int32_t amount) override;
  void SetPlayerPoints(int32_t amount) override;
  void CreateNewBotsAndTimePointsMap() override;
  void TrySaveDataToPreviousLb() override;
  void SendTournamentResultEvent(int32_t prizes, const std::string& type) override;
  int32_t GetPlayerPlace() override;

  // The elapsed share of the run, 0..1.
  float TimePassedPercent() const;
  bool IsMinThresholdPassed() const;
  int32_t CalculatePointsBase() const;
  static int32_t CalculateDesiredPlayerPlace(int32_t previousPlace);
  // The points of the competitor at index i now.
  int32_t CurrentPointsForPlace(int32_t index) const;
  int32_t PointsBase() const { return pointsBase_; }
  std::vector<TournamentPlayerData> GetLeaderboardDataForCurrentTime();
  // The player first among equal points, then the list's order; places 1.. without gaps.
  static void SortPlayersAndSetPlaces(std::vector<TournamentPlayerData*>& rows);

 private:
  void InitPlayer();
  ILeaderboardUserData* Record() const { return world_.Board(); }

  LeaderboardParams params_;
  LeaderboardTime time_;
  TournamentWorld world_;
  int32_t pointsBase_ = 0;
};

class DummyLeaderboardManager : public ILeaderboardManager {
 public:
  std::vector<TournamentPlayerData> LeaderboardData() override { return {}; }
  LeaderboardTime LBTime() const override { return {}; }
  void Refresh() override {}
  TournamentLeaderboardManager::Data LeaderboardDataOld() override { return {}; }
  void AddPlayerPoints(int32_t) override {}
  void SetPlayerPoints(int32_t) override {}
  void CreateNewBotsAndTimePointsMap() override {}
  void TrySaveDataToPreviousLb() override {}
  void SendTournamentResultEvent(int32_t, const std::string&) override {}
  int32_t GetPlayerPlace() override { return 0; }
  bool IsDummy() const override { return true; }
};

}  // namespace Tillbrook::Game

#pragma once
// Records that the live-ops events keep inside the player's profile: the run model, the event
// record bases and the tournament record base, with the small plain records stored inside them.
// The events own the meaning of these fields; their stored names and defaults live here so that the
// profile and the save migration can read and write them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/DataTypes.h"

namespace Tillbrook::Game {

// One reward.
struct RewardData {
  RewardTypes RewardType = RewardTypes::none;
  std::int32_t Count = 0;
  std::string Key;  // an album pack: the pack number as text

  template <class V>
  void Fields(V& v) {
    TB_FR(RewardType, Kinds(RewardTypes::none, RewardTypes::AlbumCard));
    TB_FR(Count, Clamped(0, kMaxStoredAmount));
    TB_F(Key);
  }
  bool operator==(const RewardData&) const = default;
};

// One scheduled run of an event.
struct EventCalendarEntry {
  std::string ID;
  std::int32_t IDIndex = 0;
  LiveOpsEventType Type{};
  std::string Skin;
  std::int64_t StartTimestamp = 0;  // Unix ms, UTC
  std::int64_t EndTimestamp = 0;    // Unix ms; the run is over at this instant
  std::vector<std::string> Datas;

  template <class V>
  void Fields(V& v) {
    TB_F(ID);
    TB_FR(IDIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(Type, Kinds(LiveOpsEventType::None, LiveOpsEventType::MarketGift));
    TB_F(Skin);
    TB_FR(StartTimestamp, Clamped(0, kLatestStoredMs));
    TB_FR(EndTimestamp, Clamped(0, kLatestStoredMs));
    TB_F(Datas);
  }
  bool IsTimestampSuitable(std::int64_t t) const { return StartTimestamp <= t && t < EndTimestamp; }
  bool operator==(const EventCalendarEntry&) const = default;
};

// Run state inside every event record.
struct EventModel {
  std::string currentEventId;
  bool isActive = false;
  std::string skinId;
  std::optional<EventCalendarEntry> Entry;

  template <class V>
  void Fields(V& v) {
    TB_F(currentEventId);
    TB_F(isActive);
    TB_F(skinId);
    TB_F(Entry);
  }
};

struct TournamentPlayerData {
  std::int32_t Id = 0;  // 0 for the player
  std::int32_t Rank = 0;
  bool isUser = false;
  std::int32_t place = 0;
  std::int32_t lastPlace = 0;
  std::int32_t points = 0;
  std::string name;
  std::string avatar;

  template <class V>
  void Fields(V& v) {
    TB_FR(Id, Clamped(0, kMaxStoredAmount));
    TB_FR(Rank, Clamped(0, kMaxStoredAmount));
    TB_F(isUser);
    TB_FR(place, Clamped(0, kMaxStoredAmount));
    TB_FR(lastPlace, Clamped(0, kMaxStoredAmount));
    TB_FR(points, Clamped(0, kMaxStoredPoints));
    TB_F(name);
    TB_F(avatar);
  }
};

// A competitor's curve: the points of its successive steps.
struct BotProgressData {
  std::int32_t Id = 0;
  std::vector<std::int32_t> ticks;
  std::int32_t tickFactor_ = 1;  // not stored

  template <class V>
  void Fields(V& v) {
    TB_FR(Id, Clamped(0, kMaxStoredAmount));
    TB_FR(ticks, Clamped(0, kMaxStoredPoints));
  }
  // The position after lastTick, wrapping once past the end.
  std::int32_t GetNextTickIndex(std::int32_t lastTick) const {
    const auto n = static_cast<std::int32_t>(ticks.size());
    return lastTick + 1 < n ? lastTick + 1 : lastTick + 1 - n;
  }
  // The step after lastTick, limited to 0..clampMax when clampMax is above 0, times the factor; 0
  // for a position still beyond the curve after the wrap.
  std::int32_t GetNextTickPoints(std::int32_t lastTick, std::int32_t clampMax) const {
    const std::int32_t i = GetNextTickIndex(lastTick);
    if (i < 0 || i >= static_cast<std::int32_t>(ticks.size())) return 0;
    std::int32_t v = ticks[static_cast<std::size_t>(i)];
    if (clampMax > 0) v = v < 0 ? 0 : (v > clampMax ? clampMax : v);
    return v * tickFactor_;
  }
  void SetTickFactor(std::int32_t factor) { tickFactor_ = factor; }
};

// A simulated competitor of a tournament.
struct TournamentBotModel {
  TournamentPlayerData playerData;
  BotProgressData progressData;
  std::int32_t lastTickIndex = 0;
  std::int32_t CurrentTickPoints = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(playerData);
    TB_F(progressData);
    TB_FR(lastTickIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(CurrentTickPoints, Clamped(0, kMaxStoredPoints));
  }
  std::int32_t Id() const { return progressData.Id; }
  std::int32_t GetNextTickPoints() const { return progressData.GetNextTickPoints(lastTickIndex, -1); }
  // What the competitor would hold after n more steps; the model does not change.
  std::int32_t GetPointsAfterTick(std::int32_t n, std::int32_t clampMax) const {
    std::int32_t sum = CurrentTickPoints;
    for (std::int32_t k = 0; k < n; ++k) sum += progressData.GetNextTickPoints(lastTickIndex + k, clampMax);
    return sum;
  }
  // Prepares n steps; the position moves one past the last step counted.
  std::int32_t SetPointsAfterTicks(std::int32_t n, std::int32_t clampMax) {
    CurrentTickPoints = GetPointsAfterTick(n, clampMax);
    lastTickIndex = progressData.GetNextTickIndex(lastTickIndex + n);
    return CurrentTickPoints;
  }
  void ApplyTickPoints() {
    playerData.points += CurrentTickPoints;
    CurrentTickPoints = 0;
  }
  void Reset() {
    playerData.points = 0;
    lastTickIndex = 0;
    CurrentTickPoints = 0;
  }
};

struct TournamentSessionStatistics {
  std::int32_t sessionIndex = 0;
  std::int32_t sessionPoints = 0;
  std::int32_t sessionBeginPlace = 0;
  std::int32_t sessionEndPlace = 0;
  bool triedGiveUpInLastGame = false;
  std::int32_t sessionCurrency = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(sessionIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(sessionPoints, Clamped(-kMaxStoredPoints, kMaxStoredPoints));
    TB_FR(sessionBeginPlace, Clamped(0, kMaxStoredAmount));
    TB_FR(sessionEndPlace, Clamped(0, kMaxStoredAmount));
    TB_F(triedGiveUpInLastGame);
    TB_FR(sessionCurrency, Clamped(0, kMaxStoredPoints));
  }
};

struct TimePointsPair {
  float Time = 0;  // elapsed share of the run
  std::int32_t Points = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(Time, Clamped(0, 1));
    TB_FR(Points, Clamped(0, kMaxStoredPoints));
  }
};

struct PreviousLbData {
  std::int32_t Points = 0;
  std::int32_t Place = 0;
  std::vector<TimePointsPair> TimePointsMap;

  template <class V>
  void Fields(V& v) {
    TB_FR(Points, Clamped(0, kMaxStoredPoints));
    TB_FR(Place, Clamped(0, kMaxStoredAmount));
    TB_F(TimePointsMap);
  }
  bool IsEmpty() const { return TimePointsMap.empty(); }
};

struct DiceCellReward {
  std::int32_t cellIndex = 0;
  DiceCellRewardType cellRewardType = DiceCellRewardType::None;
  std::vector<RewardData> rewards;

  template <class V>
  void Fields(V& v) {
    TB_FR(cellIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(cellRewardType, Kinds(DiceCellRewardType::None, DiceCellRewardType::Jackpot));
    TB_F(rewards);
  }
};

struct VegetableState {
  std::int32_t index = 0;
  std::int32_t maxGrowStage = 0;
  std::int32_t growState = 0;
  GrowType growType{};

  template <class V>
  void Fields(V& v) {
    TB_FR(index, Clamped(0, kMaxStoredAmount));
    TB_FR(maxGrowStage, Clamped(0, kMaxStoredAmount));
    TB_FR(growState, Clamped(0, kMaxStoredAmount));
    TB_F(growType);
  }
  bool IsFullyGrown() const { return growState >= maxGrowStage; }
};

struct EventProgressData {
  std::int32_t CurrentStage = 1;
  std::int32_t PassedStages = 0;
  // Progress-reward entries of the live-ops framework, kept as stored until that framework lands.
  std::vector<Json> CompletedRewards;

  template <class V>
  void Fields(V& v) {
    TB_FR(CurrentStage, Clamped(0, kMaxStoredAmount));
    TB_FR(PassedStages, Clamped(0, kMaxStoredAmount));
    TB_F(CompletedRewards);
  }
};

// What a board of the time engine keeps in its record: the competitors, the player's row, the
// previous run's result, the points over this run's time and the last places. Saving goes through
// the record that holds them.
class ILeaderboardUserData {
 public:
  virtual ~ILeaderboardUserData() = default;
  virtual std::vector<TournamentPlayerData>& BotsList() = 0;
  virtual std::optional<TournamentPlayerData>& PlayerRow() = 0;
  virtual PreviousLbData& PreviousLb() = 0;
  virtual std::vector<TimePointsPair>& CurrentTimePointsMap() = 0;
  virtual std::int32_t& LastShownLBPoints() = 0;
  virtual std::int32_t& LastShownLBPlace() = 0;
  virtual std::int32_t& TournamentIndex() = 0;
  virtual std::int32_t& LeaderboardPlace() = 0;
  // The player's place and points as the run's result reports them.
  virtual std::int32_t ResultPlace() const = 0;
  virtual std::int32_t ResultPoints() const = 0;
  // The record's save, and its mark of a change stored with its next save.
  virtual void SaveBoard() = 0;
  virtual void MarkBoardChanged() = 0;
};

// Base of every event record.
class BaseEventDataItem : public DataItem {
 public:
  // Unix ms of 0001-01-01 00:00 UTC: "never".
  static constexpr std::int64_t kNeverUnixMs = -62135596800000;

  EventModel model;
  std::int64_t lastSeenDialogTimestamp = kNeverUnixMs;
  std::int64_t adminEventEndTimestamp = 0;
  std::int64_t tutorialEventEndTimestamp = 0;
  bool tutorialEventPassed = false;
  std::int32_t currentCollectedCurrency = 0;
  std::int32_t eventCount = 0;
  std::int64_t prolongedEventEndTimestamp = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(model);
    TB_FR(lastSeenDialogTimestamp, Clamped(kEarliestStoredMs, kLatestStoredMs));
    TB_FR(adminEventEndTimestamp, Clamped(0, kLatestStoredMs));
    TB_FR(tutorialEventEndTimestamp, Clamped(0, kLatestStoredMs));
    TB_F(tutorialEventPassed);
    TB_FR(currentCollectedCurrency, Clamped(0, kMaxStoredPoints));
    TB_FR(eventCount, Clamped(0, kMaxStoredAmount));
    TB_FR(prolongedEventEndTimestamp, Clamped(0, kLatestStoredMs));
  }
};

// Base of the event records whose event has an in-level part.
class BaseEventWithGameManagerDataItem : public BaseEventDataItem {
 public:
  bool gameManagerAvailable = false;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_F(gameManagerAvailable);
  }
};

// Base of the tournament records.
class BaseTournamentDataItem : public BaseEventWithGameManagerDataItem, public ILeaderboardUserData {
 public:
  // --- the board's record ---
  std::vector<TournamentPlayerData>& BotsList() override { return botsList; }
  std::optional<TournamentPlayerData>& PlayerRow() override { return tournamentPlayerData; }
  PreviousLbData& PreviousLb() override { return previousLbData; }
  std::vector<TimePointsPair>& CurrentTimePointsMap() override { return currentTimePointsMap; }
  std::int32_t& LastShownLBPoints() override { return lastShownLBPoints; }
  std::int32_t& LastShownLBPlace() override { return lastShownLBPlace; }
  std::int32_t& TournamentIndex() override { return tournamentIndex; }
  std::int32_t& LeaderboardPlace() override { return leaderboardPlace; }
  std::int32_t ResultPlace() const override { return leaderboardPlace; }
  std::int32_t ResultPoints() const override { return currentCollectedPoints; }
  void SaveBoard() override { Notify(); }
  void MarkBoardChanged() override { MarkChanged(); }

  bool tournamentRewardApplied = false;
  bool wasStopped = false;
  bool wasStarted = false;
  std::int32_t DEFAULT_PLAYER_TICK = 0;
  std::int32_t tournamentTickCount = 0;
  std::int32_t tournamentIndex = 0;
  std::int32_t currentMultiplier = 1;
  bool pendingParticipationReward = false;
  std::int32_t pendingStageCompleted = 0;
  bool participationRewardApplied = false;
  std::int32_t pendingCollectedCurrency = 0;
  std::int32_t totalCollectedCurrency = 0;
  std::int32_t currentCollectedPoints = 0;
  std::int32_t pendingCollectedPoints = 0;
  std::int32_t tournamentSessionCount = 0;
  std::int32_t lastShownLBPoints = 0;
  std::int32_t lastShownLBPlace = 0;
  std::int32_t leaderboardPlace = 0;
  std::int64_t lastTournamentPlayedDay = 0;  // date ticks
  std::int64_t lastBotTickTimestamp = 0;     // date ticks
  std::vector<TournamentBotModel> allBots;
  TournamentBotStrategy botStrategy = TournamentBotStrategy::Default;
  std::optional<TournamentSessionStatistics> currentSessionStats;  // none before the first session
  bool introShowed = false;
  std::vector<TournamentPlayerData> botsList;
  std::optional<TournamentPlayerData> tournamentPlayerData;
  PreviousLbData previousLbData;
  std::vector<TimePointsPair> currentTimePointsMap;

  template <class V>
  void Fields(V& v) {
    BaseEventWithGameManagerDataItem::Fields(v);
    TB_F(tournamentRewardApplied);
    TB_F(wasStopped);
    TB_F(wasStarted);
    TB_FR(DEFAULT_PLAYER_TICK, Clamped(0, kMaxStoredPoints));
    TB_FR(tournamentTickCount, Clamped(0, kMaxStoredAmount));
    TB_FR(tournamentIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(currentMultiplier, Clamped(0, kMaxStoredAmount));
    TB_F(pendingParticipationReward);
    TB_FR(pendingStageCompleted, Clamped(0, kMaxStoredAmount));
    TB_F(participationRewardApplied);
    TB_FR(pendingCollectedCurrency, Clamped(0, kMaxStoredPoints));
    TB_FR(totalCollectedCurrency, Clamped(0, kMaxStoredPoints));
    TB_FR(currentCollectedPoints, Clamped(0, kMaxStoredPoints));
    TB_FR(pendingCollectedPoints, Clamped(0, kMaxStoredPoints));
    TB_FR(tournamentSessionCount, Clamped(0, kMaxStoredAmount));
    TB_FR(lastShownLBPoints, Clamped(0, kMaxStoredPoints));
    TB_FR(lastShownLBPlace, Clamped(0, kMaxStoredAmount));
    TB_FR(leaderboardPlace, Clamped(0, kMaxStoredAmount));
    TB_FR(lastTournamentPlayedDay, Clamped(0, kLatestStoredTicks));
    TB_FR(lastBotTickTimestamp, Clamped(0, kLatestStoredTicks));
    TB_F(allBots);
    TB_FR(botStrategy, Kinds(TournamentBotStrategy::Default, TournamentBotStrategy::Default));
    TB_F(currentSessionStats);
    TB_F(introShowed);
    TB_F(botsList);
    TB_F(tournamentPlayerData);
    TB_F(previousLbData);
    TB_F(currentTimePointsMap);
  }

  // --- the run's operations; those that change a stored value save the record ---
  bool IsFirstTick() const { return tournamentTickCount < 1; }
  // A new run: flags, score, currency, competitors and places back to their start. The pending
  // points and currency stay, so a round interrupted before the reset still has its points waiting.
  void ResetData() {
    wasStopped = false;
    wasStarted = false;
    allBots.clear();
    currentCollectedCurrency = 0;
    totalCollectedCurrency = 0;
    currentCollectedPoints = 0;
    introShowed = false;
    tournamentTickCount = 0;
    tournamentRewardApplied = false;
    lastShownLBPlace = 0;
    leaderboardPlace = 0;
    lastTournamentPlayedDay = 0;
    currentMultiplier = 1;
    tournamentSessionCount = 0;
    lastShownLBPoints = 0;
    Notify();
  }
  bool HasPendingRewards() const { return wasStarted && (!tournamentRewardApplied || pendingStageCompleted > 0); }
  void ChangeLeaderboardPosition(std::int32_t place) {
    lastShownLBPlace = leaderboardPlace;
    leaderboardPlace = place;
    Notify();
  }
  void AddPointsFromGame(std::int32_t n) {
    pendingCollectedPoints += n;
    Notify();
  }
  void ApplyPendingPoints() {
    currentCollectedPoints += pendingCollectedPoints;
    if (currentSessionStats) currentSessionStats->sessionPoints += pendingCollectedPoints;
    Notify();
    pendingCollectedPoints = 0;
    Notify();
  }
  void AddPoints(std::int32_t n) {
    currentCollectedPoints += n;
    if (currentSessionStats) currentSessionStats->sessionPoints += n;
    Notify();
  }
  void SetPoints(std::int32_t n) {
    if (currentSessionStats) currentSessionStats->sessionPoints += n - currentCollectedPoints;
    currentCollectedPoints = n;
    Notify();
  }
  void AddCurrencyFromGame(std::int32_t n) {
    pendingCollectedCurrency += n;
    Notify();
  }
  void AddCurrency(std::int32_t n) {
    totalCollectedCurrency += n;
    currentCollectedCurrency += n;
    if (currentSessionStats) currentSessionStats->sessionCurrency += n;
    Notify();
  }
  void ApplyPendingCurrency() {
    AddCurrency(pendingCollectedCurrency);
    pendingCollectedCurrency = 0;
    Notify();
  }
  void ExchangeCurrency() {
    currentCollectedCurrency = 0;
    Notify();
  }
  // The leaderboard last shown is still up to date.
  bool CheckShownActualLeaderboardPosition() const {
    return lastShownLBPlace == leaderboardPlace && lastShownLBPoints == currentCollectedPoints;
  }
  void OnShowInLeaderboard() {
    lastShownLBPoints = currentCollectedPoints;
    lastShownLBPlace = leaderboardPlace;
  }
  const std::string& GetCurrentEventId() const { return model.currentEventId; }
};

}  // namespace Tillbrook::Game

#pragma once
// The duels ("PvpCompetition"): a calendar event during whose runs the player plays one-on-one
// duels on his own deal against a simulated opponent. A won duel is a point on the run's board of
// simulated competitors and a step of a win streak that earns a streak chest at its target; a lost
// duel starts a cool-down and asks the player whether to keep his streak. The manager owns the duel
// configuration and the duel record (data/PvpCompetitionData.h), prepares each opponent (identity,
// difficulty, delays, rank and score), adapts the player's pace (the opponent's speed) to the
// results, and takes the result of a duel over once, when the map opens again.
//
// The road of one duel: the duel dialog asks for an opponent (PrepareOpponentData) and starts the
// round through the duel's round starter (StartGame; the starter books the price and calls
// OnDuelStarted, which marks the duel pending and saves); the duel screen plays it and its ending
// (events/pvp/PvpDuelEnding.h) writes the result into the round's record and books its rewards;
// back on the map OnSceneChanged takes the result over: points, streak and chest, pace, cool-down.
// A duel whose application was closed before its end counts as a defeat for the pace and the
// streak decision, with the cool-down from 30 seconds after it started.
//
// Every change of the record is saved at once. The cool-down's buy-off and the payment of the place
// rewards and of the streak chest are each one write with what they book, so a process killed
// between the two halves has done both or neither.
//
// The duel screen, its dialogs and the map's presenters are built on this model through the seams
// below: the round starter (IPvpGameStarter), the main dialog (the services' mainDialog) and the
// chest dialog's card positions (IPvpChestCardPositions). While no main dialog is wired, nothing can
// show the ending flow, so the map pays a stopped run's place rewards itself when it opens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/pvp/PvpBagManager.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "events/pvp/PvpLeaderboard.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "ui/components/MetaGameEventManager.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class GameSessionModel;
class IBaseDialogMediator;
class PvpCompetitionData;
class UserProfileData;

// What one duel pays: coins, stars and the currency of every running event that pays for duels
// (by the event's type: each event knows its own currency).
struct LevelRewards {
  int32_t coins = 0;
  int32_t stars = 0;
  std::vector<std::pair<LiveOpsEventType, int32_t>> events;
  // The amount of an event's currency (0 for an event that is not paid).
  int32_t EventAmount(LiveOpsEventType type) const {
    for (const auto& [event, amount] : events)
      if (event == type) return amount;
    return 0;
  }
};

// The duel's round starter, which the duel screen brings: the record of the next duel's round,
// whether the player can pay for it, and the start (the price booked, OnDuelStarted told in the
// same write, the duel scene opened). False when the round does not start.
class IPvpGameStarter {
 public:
  virtual ~IPvpGameStarter() = default;
  virtual std::shared_ptr<GameSessionModel> CreateGameSessionModel() = 0;
  virtual bool IsCoinsEnough(const GameSessionModel& gameSessionModel) const = 0;
  virtual bool StartGame(const std::string& from, std::shared_ptr<GameSessionModel> gameSessionModel) = 0;
};

// What the duels are made with (the composition root sets the game's; tests their own).
struct PvpCompetitionServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<std::shared_ptr<const PvpCompetitionConfig>()> config;
  std::function<std::shared_ptr<const BotsConfig>()> bots;
  std::function<std::shared_ptr<const BotsRankConfig>()> ranks;
  std::function<int32_t()> playerRank;
  std::function<int32_t()> lastRank;
  // The rank of the highest player-status level (the opponents' rank never goes beyond).
  std::function<int32_t()> maxRank;
  std::function<std::string()> userName;
  std::function<int32_t()> sessionIndex;
  std::function<int64_t()> msSinceLastSessionEnd;
  // The current level price (the duels' coin rewards and the chest's coins scale with it).
  std::function<int32_t()> levelPrice;
  // The record of the last round played in this run of the application (none after a restart).
  std::function<std::shared_ptr<GameSessionModel>()> lastRound;
  // The granters' services, the coin ledger among them; none: the game's (RewardServices::Default).
  std::optional<RewardServices> rewards;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  // The seed of each streak chest's own generator; none: the clock's milliseconds.
  std::function<uint32_t()> chestSeed;
  // The duel's round starter, made anew whenever the map opens; none: no duel can start.
  std::function<std::unique_ptr<IPvpGameStarter>()> makeStarter;
  // The duel dialog's controller (autoShow); none: no dialog (the map pays the place rewards).
  std::function<std::shared_ptr<IBaseDialogMediator>(bool autoShow)> mainDialog;
  // Shows the market at once (when the player cannot pay); none: nothing.
  std::function<void(const std::string& source)> showMarket;
};

class PvpCompetitionManager : public BaseCalendarEventManager, public IHasPendingReward, public IPvpRewardTable {
 public:
  static constexpr const char* kBundle = "pvp_competition";
  static constexpr const char* kStartSource = "PvpCompetitionDialog";
  static constexpr const char* kResetTimerSource = "ResetPvpTimer";
  static constexpr const char* kVictorySource = "PvPVictory{0}Stars";
  // A duel whose application closed: its cool-down counts from this long after its start.
  static constexpr int64_t kInterruptedDuelDefeatMs = 30'000;

  explicit PvpCompetitionManager(PvpCompetitionServices services);
  ~PvpCompetitionManager() override;

  // --- the event base ---
  bool IsPrimaryEvent() const override { return true; }
  LiveOpsEventType EventType() const override { return LiveOpsEventType::PvpCompetition; }
  std::vector<std::string> EssentialBundles() const override { return {kBundle}; }
  BaseEventDataItem* EventRecord() const override;
  void InitParts() override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  void InitEvent(const std::string& eventId) override;
  // Refused while the previous run's place rewards wait; the framework tries again later.
  void ActivateEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void LogEventStop() override;
  // The map opened (the only screen the live-ops module tells of): the result of a pending duel is
  // taken over once.
  void OnSceneChanged() override;
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  bool CanShowForceProgressFlow() const override;
  bool HasPendingRewards() const override;

  // The tutorial's knowledge, in the order it is taught.
  static std::vector<Knowledge> AllFtueKnowledge();
  std::string GetLinkToMainBadgeTip() const;
  // The duel dialog's controller; none while no dialog is wired.
  std::shared_ptr<IBaseDialogMediator> CreateMainDialogMediator(bool autoShow) const;
  std::shared_ptr<IBaseDialogMediator> GetMediator() const { return CreateMainDialogMediator(false); }

  // --- one duel ---
  // The opponent of the next duel (LastActiveOpponentData): the tutorial's while the tutorial runs,
  // else a clone of the template of the streak's difficulty (the Easy one for a player who never
  // lost) with `botData`'s identity or the next of the duel rotation, delays from the pace, and a
  // rank and score around the player's.
  void PrepareOpponentData(const std::optional<BotData>& botData = std::nullopt);
  const std::optional<FakeOpponentData>& LastActiveOpponentData() const { return lastActiveOpponent_; }
  FakeOpponentData* MutableLastActiveOpponentData() { return lastActiveOpponent_ ? &*lastActiveOpponent_ : nullptr; }
  // The next identity of the duel rotation (each duel dialog takes one: the opponent it shows).
  BotData PopPvpBot();
  // Starts the duel's round through the round starter; false without one, or when it refuses.
  bool StartGame(std::shared_ptr<GameSessionModel> gameSessionModel);
  IPvpGameStarter* GetGameStarter() const { return starter_.get(); }
  // The round starter's maker from now on (the duel screen's, or a test's that drives a duel
  // through the model); a starter is made at once.
  void SetGameStarterMaker(std::function<std::unique_ptr<IPvpGameStarter>()> maker);
  // The round starter's record part of a start: one more duel played, its level kept, the duel
  // pending from now. Saved at once.
  void OnDuelStarted(const GameSessionModel& gameSessionModel);
  // The duel screen records its opponent's difficulty as it prepares. Saved at once.
  void SetLastOpponentDifficulty(OpponentDifficulty difficulty);
  // What a duel of `stars` pays.
  LevelRewards GetLevelRewards(int32_t stars, const GameSessionModel& gameSessionModel);
  // A won duel's coins on the ledger ("PvPVictory{stars}Stars"); the booked amount.
  int32_t BookVictoryCoins(int32_t coins, int32_t stars);
  // What a duel of `stars` pays of an event's currency, by the configuration's capacity of it or
  // `rewardCapacity` (0 without a configuration).
  int32_t GetRewardAmount(CurrencyTypes currency, int32_t stars) override;
  int32_t GetRewardAmount(CurrencyTypes currency, int32_t stars, int32_t rewardCapacity) override;

  // --- points, streak and pace ---
  // Points, pending points and streak grow; exactly at the streak target the chest is computed; the
  // board counts the points; saved and reported.
  void AddPoints(int32_t points);
  void ApplyPendingPoints();
  // The pace after the last duel's result (nothing before a duel of this run).
  void UpdatePlayerPace();

  // --- the cool-down ---
  bool IsPvpOnTimer() const;
  // Milliseconds of the cool-down left (0 when none).
  int64_t CoolDownLeftMs() const;
  // Ends the cool-down, saved.
  void ResetTimer();
  // What ending the cool-down costs now: nothing while the duels played are not above the free
  // limit, else the configured price.
  int32_t ResetTimerPriceNow() const;
  // Ends the cool-down for its price ("ResetPvpTimer"), the charge and the end in one write. False
  // (nothing changed) when no cool-down runs or the player cannot pay.
  bool BuyOffCoolDown();

  // --- the streak decision of a lost duel ---
  // Keeps the streak for the level price ("pvpChestSave"), the charge and the decision in one
  // write; false (nothing changed) without a decision, or when the player cannot pay.
  bool SaveStreak();
  // Lets the streak go: the streak at 0 and the decision made, in one save.
  void DropStreak();

  // --- rewards ---
  // Pays the stopped run's place rewards and empties the list, in one write; false without any.
  bool ApplyPendingLeaderboardRewards(const IRewardDropContainer* container = nullptr);
  // The list is empty; saved.
  void ApplyPendingLeaderboardReward();
  // Pays the streak chest's opened cards, clears the chest and the streak, in one write; false
  // without a chest.
  bool CollectStreakChest(const IRewardDropContainer* container = nullptr);

  // --- state ---
  bool IsFTUERunning() const { return isFtueRunning_; }
  PvpCompetitionData* Record() const;
  std::shared_ptr<UserProfileData> PlayerProfile() const { return ProfileRecord(); }
  std::shared_ptr<const PvpCompetitionConfig> Config() const { return config_; }
  PvpBagManager* BagManager() { return bag_.get(); }
  ILeaderboardManager* LeaderboardManager() const { return board_.get(); }
  PvpLeaderboardRewardManager* LeaderboardRewards() const { return placeRewards_.get(); }
  PvpPointsStreakRewardManager* StreakRewards() const { return streakRewards_.get(); }
  void ForceShowMarket() const;
  const PvpCompetitionServices& services() const { return services_; }

 private:
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  bool Knows(Knowledge knowledge) const;
  RewardServices Rewards() const;
  Platform::RandomGenerator& Random() const;
  TournamentWorld World() const;
  void CreateLeaderboardManager();
  bool IsValidLeaderboardTime() const;
  void TakeOverDuelResult();
  // The granters over the game's services as they are now (the composition root completes them
  // during the start).
  void MakeGranters();
  bool PayPlaceRewardsWithoutDialog();

  PvpCompetitionServices services_;
  std::shared_ptr<const PvpCompetitionConfig> config_;
  std::unique_ptr<PvpBagManager> bag_;
  std::unique_ptr<IPvpGameStarter> starter_;
  std::unique_ptr<PvpLeaderboardRewardManager> placeRewards_;
  std::unique_ptr<PvpPointsStreakRewardManager> streakRewards_;
  std::unique_ptr<ILeaderboardManager> board_;
  std::shared_ptr<BotsProfileManager> botsProfile_;
  std::optional<FakeOpponentData> lastActiveOpponent_;
  bool isFtueRunning_ = true;
  bool configRefused_ = false;
};

}  // namespace Tillbrook::Game

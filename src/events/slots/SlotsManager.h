#pragma once
// The slot tournament ("Slots"): a calendar tournament against simulated competitors. While a run
// goes on, levels put slot currency on field cards (SlotsGameManager.h); a won level books what the
// player collected; the slot machine (SlotMachine.h) spends it, ten a bet unit, on spins that pay
// tournament points and at times a reward. The run's record (SlotsUserData) holds the currency, the
// points, the spins and the reward of the last spin until it is granted.
//
// Every change of the currency is saved at once (a purchase or a reward is never lost to a quit),
// and a level's currency is announced once, as one game event of the credited kind. The items on
// cards behave by the run's skin: "summer" gives items that count seconds down, "spring" items that
// count moves down, any other skin plain items; a run without a skin draws one of the first two
// from its id, the same at every start of the application.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Knowledge.h"
#include "events/slots/SlotsConfig.h"
#include "liveops/EventPvpSupport.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/engine/Event.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class SlotsUserData;
class IRewardDropContainer;

// How the currency items on cards behave in levels.
enum class TournamentItemsGameplayType : int32_t { None = 0, Regular = 1, TurnBased = 2, TimerBased = 3 };

// The slot tournament's tick engine: the competitors move by the slot currency the player wins per
// session of the run (A), 25 x ((A / 10) x 46 / 25) a tick, each division dropping its remainder
// (A = 123 gives 550).
class SlotsTournamentLeaderboardManager : public TournamentLeaderboardManager {
 public:
  using TournamentLeaderboardManager::TournamentLeaderboardManager;
  int32_t GetPlayerTick() const override { return PlayerTickFor(GetAverageCurrencyPerSession()); }
  static int32_t PlayerTickFor(int32_t averageCurrency) { return 25 * ((averageCurrency / 10) * 46 / 25); }
};

// Where the slot tournament's configurations come from (the composition root gives the game's).
struct SlotsConfigs {
  std::function<std::shared_ptr<const SlotsConfig>()> tournament;
  std::function<std::shared_ptr<const SlotsLeaderboardConfig>()> leaderboard;
  std::function<std::shared_ptr<const SlotsViewConfig>()> view;
  std::function<std::shared_ptr<const SlotsGameplayTimerConfig>()> timer;
};

// What the rest of the game brings to the slot tournament (the composition root gives the game's).
struct SlotsHooks {
  // Opens the slot machine's screen; false when it cannot (none: there is no screen to open).
  std::function<bool()> openMachine;
  // The main action queue, where the level's currency is announced (none: not announced).
  std::function<ActionManager*()> actions;
  // Draws the skin of a run without one: 1 for "summer", else "spring" (none: from the run's id).
  std::function<int32_t()> drawSkin;
};

class SlotsManager : public TournamentEventManager,
                     public IHasLevelStartHandler,
                     public IHasGameManager,
                     public IHasGameCollectables,
                     public IHasPushNotification,
                     public EventPvpSupport {
 public:
  static constexpr const char* kRewardDialog = "SlotsTournamentRewardDialog";
  static constexpr const char* kFlyingCurrency = "Slots_FlyingCurrency";
  static constexpr int64_t kEndPushBeforeMs = 86'400'000;

  SlotsManager(TournamentServices services, SlotsConfigs configs, SlotsHooks hooks = {});

  // --- what the tournament is ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Slots; }
  EventDurationType DurationType() const override { return EventDurationType::Average; }
  bool IsSendingToOtherScene() const override { return true; }
  bool IsCurrencyAvailableForMarket() const override { return true; }
  RewardTypes EventRewardCurrency() const override { return RewardTypes::SlotsBucks; }
  BaseTournamentDataItem* TournamentRecord() const override;
  SlotsUserData* Record() const;
  std::shared_ptr<const TournamentConfig> Config() const override { return config_; }
  std::shared_ptr<const SlotsConfig> SlotsConfiguration() const { return config_; }
  std::shared_ptr<const LeaderboardConfig> BoardConfig() const override { return board_; }
  std::shared_ptr<const TournamentViewConfig> ViewConfig() const override { return view_; }
  std::shared_ptr<const BaseEventGameplayTimerConfig> TimerConfig() const override { return timer_; }
  std::shared_ptr<const SlotsGameplayTimerConfig> SlotsTimerConfig() const { return timer_; }
  int32_t DefaultBotStep() const override { return config_ ? config_->DefaultPointsPerStep : 0; }
  std::unique_ptr<TournamentLeaderboardManager> MakeTickEngine(TournamentWorld world, const TournamentLeaderboardConfig& params,
                                                               int32_t defaultBotStep) const override {
    return std::make_unique<SlotsTournamentLeaderboardManager>(std::move(world), params, defaultBotStep);
  }
  GameEventType CurrencyEventType() const override { return GameEventType::CollectEventCurrencySlots; }
  std::string RewardDialogName() const override;
  // The player goes up a league when the run ends within the prize places with points.
  bool CheckLeagueUpgradeConditions() const override;
  // The slot machine invites the player back when his points changed since his last look and his
  // currency pays the threshold's number of spins (9 without one) at SPIN_PRICE.
  std::unique_ptr<IEventBrowserConditions> MakeBrowserConditions() override;
  bool OpenBoard() const override { return hooks_.openMachine && hooks_.openMachine(); }

  // Duels pay slot currency, counted on from the balance; their row in the duel's result shows the
  // view configuration's value item.
  std::string PvpValueItem() const override;
  std::string FlyingCurrency() const override { return kFlyingCurrency; }

  // --- the run ---
  void InitParts() override;
  // A new run: the tournament's reset, no spin yet, the items' behaviour by the run's skin. A spin
  // reward of the last run not yet granted stays, to be granted when the machine next opens.
  void InitEvent(const std::string& eventId) override;
  // A run that ends without points pays neither its participation nor its place.
  void StopEvent() override;
  // The run is cut off: what a level left pending joins the run, and nothing more is paid.
  void ForceStopEvent() override;
  // The introduction of a run: due while it is on and has not been shown.
  bool NeedToShowDialog() const override;
  bool NeedToShowStartingFlow() const override { return NeedToShowDialog(); }
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  // The introduction has been seen (saved).
  void MarkIntroShowed();
  // Grants the ended run's place reward once (see TournamentEventManager::TryApplyPlaceReward);
  // false when there is nothing to grant.
  bool TryToGetRewards() { return TryApplyPlaceReward(); }
  // The first level started in an application session counts one session of the run; every level
  // start tells the tick engine.
  void OnLevelStart() override;
  // After a spin: the player alone is placed again, the level left unfinished forgotten (saved).
  void RefreshOnlyPlayer();

  // --- the currency ---
  // A signed change of the slot currency (gains count toward the run's total too), raised on
  // CurrencyChangeEvent, reported, and saved.
  void ChangeCurrency(int32_t value) override;
  // Spends `price` for a spin: false (nothing changed) when the player holds less. Saved.
  bool SpendForSpin(int32_t price);
  int32_t CurrentCurrency() const;
  // The currency a won level collected: into the balance in one write, announced once (one game
  // event "CollectEventCurrencySlots") and reported; below 1 nothing happens.
  void ApplyCollectedCurrency(int32_t amount) override;
  bool IsAffectedByAd() const override { return true; }
  // The points and currency a level left pending join the run.
  void ApplyCollectedCurrencies();
  Platform::Event<int32_t> CurrencyChangeEvent;

  // --- the in-level part ---
  TournamentItemsGameplayType GameplayType() const { return gameplayType_; }
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return gameManager_; }
  void DestroyGameManager() override { gameManager_.reset(); }
  bool IsGameManagerAvailable() const;
  // The event's first-time level, played in place of the next level while the counters have not
  // been introduced.
  int32_t FtueLevelNumber() const { return timer_ ? timer_->ftueLevelId : 0; }
  bool NeedToReplaceLevel() const;

  // "SlotsStart" at the run's start and "SlotsEnd" a day before its end, for a player the run is
  // open to.
  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t start, int64_t end) override;

  // --- for the machine and the developer panel ---
  // The machine's own analytics events, sent as the event's.
  void SendMachineEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                        const std::vector<std::pair<std::string, int64_t>>& numbers) const {
    Send(name, texts, numbers);
  }
  // The developer panel's preset outcome of the next spins: -1 draws, k the table's entry k.
  int32_t PresetRewardIndex() const { return presetRewardIndex_; }
  void SetPresetRewardIndex(int32_t index) { presetRewardIndex_ = index; }
  std::shared_ptr<UserProfileData> PlayerProfile() const { return ProfileRecord(); }
  // The tournament's random source (never the deals').
  Platform::RandomGenerator* Random() const;
  // The items' behaviour of a skin ("" draws one).
  TournamentItemsGameplayType GameplayBySkin(std::string skin) const;

 private:
  const LiveopsEventManager& PvpEvent() const override { return *this; }
  CurrencyTypes PvpCurrency() const override { return CurrencyTypes::Bucks; }
  void SetGameplayBySkin();
  // A run without points: no participation and no place reward (saved).
  void TrySkipParticipationReward();

  SlotsConfigs configs_;
  SlotsHooks hooks_;
  std::shared_ptr<const SlotsConfig> config_;
  std::shared_ptr<const SlotsLeaderboardConfig> board_;
  std::shared_ptr<const SlotsViewConfig> view_;
  std::shared_ptr<const SlotsGameplayTimerConfig> timer_;
  std::shared_ptr<LiveOpsGameManager> gameManager_;
  TournamentItemsGameplayType gameplayType_ = TournamentItemsGameplayType::Regular;
  // The application session has been counted (in memory only: a new process is a new session).
  bool newSessionIsCounted_ = false;
  int32_t presetRewardIndex_ = -1;
  std::unique_ptr<Platform::RandomGenerator> ownRandom_;
};

}  // namespace Tillbrook::Game

#pragma once
// The gem hunt ("GemHunt"): a calendar contest against simulated competitors whose points are gems
// collected from the cards of won levels. A won level's haul is pending at once (saved); the
// points go onto the leaderboard when the player is back on the map. Gathering PointsNeedToStart
// gems earns the participation reward; points unlock the progress stages, each paying its rewards
// once; at the run's end the place pays its prize once. A win-streak level (1 to MaxMultiplier)
// sets how many gem cards a level has and what they are worth; a lost or unfinished level sets it
// back to 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/gemhunt/GemHuntConfig.h"
#include "events/gemhunt/GemHuntGame.h"
#include "liveops/EventPvpSupport.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/engine/Event.h"
#include "round/hud/LevelEndBadges.h"

namespace Tillbrook::Game {

class ActionManager;
class GemHuntPrizeGranter;
class GemHuntUserData;

// Where the gem hunt's configurations and the double-gems buff come from (the composition root
// provides the game's).
class GemHuntManager;

struct GemHuntConfigs {
  std::function<std::shared_ptr<const GemHuntConfig>()> config;
  std::function<std::shared_ptr<const GemHuntLeaderboardConfig>()> leaderboard;
  std::function<std::shared_ptr<const GemHuntGameplayTimerConfig>()> timer;
  // The double-gems buff's factor while it is active (none or 1: not active).
  std::function<float()> doubleGemsFactor;
  // Listens to the double-gems buff's changes (true: it became active); none: never heard.
  std::function<Platform::Subscription(std::function<void(bool active)>)> listenDoubleGems;
  // The double-gems buff may be bought now (allowed and not running).
  std::function<bool()> doubleGemsOffered;
  // The markets the offer leads to: the level-start dialog's, and the main one (from a dialog name).
  std::function<void()> openLevelStartMarket;
  std::function<void(const std::string& from)> openMarket;
  // Told once the gem hunt is made (its state for the buffs listens to its runs).
  std::function<void(const std::shared_ptr<GemHuntManager>&)> ready;
  // The names of its views among the tournaments' (none: the leaderboard is not introduced).
  std::function<std::shared_ptr<const GemHuntViewConfig>()> view;
};

class GemHuntManager : public TournamentEventManager,
                       public IHasGameManager,
                       public IHasGameCollectables,
                       public IHasLevelStartHandler,
                       public IHasPushNotification,
                       public IHasLevelStartBadge,
                       public IHasLevelEndBadge,
                       public IHasFtueLevel,
                       public EventPvpSupport {
 public:
  static constexpr const char* kFlyingCurrency = "GemHunt_FlyingCurrency";
  static constexpr const char* kStartPush = "GemHuntStart";
  static constexpr const char* kMiddlePush = "GemHuntMiddle";
  static constexpr const char* kEndPush = "GemHuntEnd";
  static constexpr int64_t kMiddlePushAfterMs = 72LL * 3600 * 1000;
  static constexpr int64_t kEndPushBeforeMs = 24LL * 3600 * 1000;
  static constexpr int32_t kLastPrizePlace = 25;

  GemHuntManager(TournamentServices services, GemHuntConfigs configs, std::function<ActionManager*()> actions);

  LiveOpsEventType EventType() const override { return LiveOpsEventType::GemHunt; }
  EventDurationType DurationType() const override { return EventDurationType::Long; }
  std::vector<std::string> EssentialBundles() const override;
  BaseTournamentDataItem* TournamentRecord() const override;
  GemHuntUserData* Record() const;
  std::shared_ptr<const TournamentConfig> Config() const override { return config_; }
  std::shared_ptr<const GemHuntConfig> GemConfig() const { return config_; }
  std::shared_ptr<const LeaderboardConfig> BoardConfig() const override { return board_; }
  std::shared_ptr<const BaseEventGameplayTimerConfig> TimerConfig() const override { return timer_; }
  std::shared_ptr<const TournamentViewConfig> ViewConfig() const override { return view_; }
  int32_t DefaultBotStep() const override { return config_ ? config_->DefaultPointsPerStep : 0; }
  // Duels pay gems by the bag of the multiplier level the player stands at, counted on from his
  // gems; their row in the duel's result shows the view configuration's value item.
  std::string PvpValueItem() const override;
  std::string FlyingCurrency() const override { return kFlyingCurrency; }
  GameEventType CurrencyEventType() const override { return GameEventType::CollectEventCurrencyGemHunt; }
  // Within the prize places with more than the entry threshold.
  bool CheckLeagueUpgradeConditions() const override;

  void InitParts() override;
  // A new run never starts while a reward of the last one waits.
  void ActivateEvent(const std::string& eventId) override;
  void InitEvent(const std::string& eventId) override;
  // A level left unfinished (the game closed in it) sets the win-streak level back to 1.
  void RefreshEvent() override;
  // The run's pending points go onto the board before its last standing; a player below the entry
  // threshold gets neither the participation reward nor a place prize, one above it still gets the
  // participation reward in its chest when the ending shows the leaderboard.
  void StopEvent() override;
  // Back on the map: the pending points go onto the board and the stages they reach pay.
  void OnSceneChanged() override;
  bool NeedToShowEndingFlow() const override;
  // The welcome is due once a run: while it runs and its welcome was not seen.
  bool NeedToShowStartingFlow() const override;
  // The leaderboard also shows by itself when the pending gems complete a stage or the
  // participation reward waits.
  bool NeedToShowProgressFlow() const override;
  // The place's prize is paid by the leaderboard dialog, in its chest.
  bool TryApplyPlaceReward() override { return false; }

  // --- the in-level part ---
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return game_; }
  void DestroyGameManager() override { game_.reset(); }
  // A game manager exists and the event's badge let it take part.
  bool IsGameManagerAvailable() const;
  // The double-gems buff changed: started during a level, the level's gems double.
  void OnBuffStateChanged(bool doubleGemsActive);

  // --- the haul ---
  // A won level's gems (or an ad's share of them): pending, on the time board, announced to the
  // missions, saved at once. The participation reward is due when they bring the player to the
  // entry threshold.
  void ApplyCollectedCurrency(int32_t amount) override;
  bool IsAffectedByAd() const override { return true; }
  // Moves at most `amount` of the pending points into the contest (saved).
  void ApplyPendingPoints(int32_t amount);
  void OnLevelStart() override;

  // --- stages and prizes ---
  std::vector<float> StagesProgress() const;
  bool IsThresholdPassed() const;
  bool IsPendingStageReward() const;
  bool IsPendingParticipationReward() const;
  // Pays each stage the contest's points have completed and that has not paid yet (the reward and
  // its mark in one write); the number of stages paid.
  int32_t TryApplyStageRewards();
  void OnProgressRewardComplete(int32_t stage);
  bool HasPendingRewards() const;
  // The run is over and its place's prize (or the word that it has none) waits.
  bool IsPendingLbReward() const;
  // The board after points moved: refreshed, the player's place kept.
  TournamentLeaderboardManager::Data RefreshBoard();
  // Runs `change` with the profile's writes held: what it changes is written once, together.
  void InOneWrite(const std::function<void()>& change);
  RewardServices RewardServicesNow() const;
  // The granter of a stage the pending points complete: its rewards, its mark and the `points` it
  // takes from the pending ones in one write. None when the stage paid before (the run's stop pays
  // what its points reached) or pays nothing: the points then move at once.
  std::shared_ptr<GemHuntPrizeGranter> MakeStageGranter(int32_t stage, int32_t points);
  // The granter of the run's place prize, with its "paid" mark in the same write. None when nothing
  // waits; a place without a prize is settled at once.
  std::shared_ptr<GemHuntPrizeGranter> MakePlacePrizeGranter();
  // The participation reward is paid in its chest, over the leaderboard.
  bool ParticipationRewardHasItsDialog() const override { return true; }
  // The chest of the participation reward.
  static constexpr int32_t kParticipationChest = 7;
  // The granter of the participation reward while it waits: its rewards, its "applied" mark and
  // the entry threshold's points moved from the pending ones, in one write. None when it does not
  // wait; a list of no rewards is settled at once.
  std::shared_ptr<GemHuntPrizeGranter> MakeParticipationGranter();
  int32_t PlacePrizeChest() const;
  // The welcome was seen: the starting flow is not due again in this run (saved).
  void MarkIntroShown();
  // 1, 2, 3 for the first places, 4 for places 4 to 10, 5 to the last prize place, else 0.
  static int32_t GetChestTypeByPlace(int32_t place);
  int32_t GetCountPrizes() const;

  // --- the multiplier the bet controls show ---
  int32_t GetCurrentMultiplier() const;
  TournamentMultipliers GetProxyMultipliers() const;
  Platform::Event<> OnDropValues;
  void DropMultiplier();

  // --- the win dialog's badge: the gem bag before and after the round; a tap tells the bags ---
  static constexpr const char* kLevelEndBadgeName = "GemHuntLevelEndBadge";
  int32_t BadgePriority() const override { return 1; }
  std::string ProviderName() const override { return "GemHunt"; }
  void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) override;
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override;

  // --- the level-start badge: a tap tells the gem bags of the win streak ---
  static constexpr const char* kBadgeLevelStartName = "GemHuntBadgeStartLevel";
  bool TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const override;
  // The double-gems offer while the buff may be bought, else the gem bags.
  std::shared_ptr<IBaseDialogMediator> BadgeStartLevelInfoDialogMediator() override;
  // The double-gems offer as the level-start badge opens it ("YES": the level start's market).
  std::shared_ptr<IBaseDialogMediator> DoubleGemsOfferFromLevelStart();
  // The offer's template: one look for every skin of the run.
  static std::string DoubleGemsDialogLink();
  std::string BadgeLevelStartName() const override { return kBadgeLevelStartName; }
  int32_t LevelStartBadgePriority() const override { return 2; }

  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t start, int64_t end) override;
  GemHuntGameplayType CurrentGameplayType() const { return gameplayType_; }

  // --- the tutorial level of the counter variants ---
  // The level of the event levels' pack played in place of the next one.
  int32_t FtueLevelNumber() const override;
  // While a run with counters lets its gems onto the cards and its counter tip was not shown yet.
  bool NeedToReplaceLevel() const override;
  bool HasKnowledge(Knowledge knowledge) const;
#ifdef TILLBROOK_DEV_TOOLS
  // The developer page's hands: the variant chosen (0 plays Regular) until the next run starts,
  // and every stage mark cleared, the list kept as long as the configuration's stages (saved).
  void SetGemHuntGameplayCohort(int32_t cohort);
  void ResetStages();
#endif

 private:
  const LiveopsEventManager& PvpEvent() const override { return *this; }
  CurrencyTypes PvpCurrency() const override { return CurrencyTypes::Gem; }
  int32_t PvpBalance() const override;
  std::optional<int32_t> PvpRewardCapacity() const override;
  void TrySkipParticipationReward();
  void SetGameplayBySkin();
  void ResizeStages();
  GemHuntRoundWorld RoundWorld();

  GemHuntConfigs configs_;
  std::function<ActionManager*()> actions_;
  std::shared_ptr<const GemHuntConfig> config_;
  std::shared_ptr<const GemHuntLeaderboardConfig> board_;
  std::shared_ptr<const GemHuntGameplayTimerConfig> timer_;
  std::shared_ptr<const GemHuntViewConfig> view_;
  std::shared_ptr<GemHuntGameManager> game_;
  std::unique_ptr<TournamentEventRewardManager> stageRewards_;
  GemHuntGameplayType gameplayType_ = GemHuntGameplayType::Regular;
  bool newSessionIsCounted_ = false;
  bool refreshedThisSession_ = false;
  Platform::Subscription doubleGems_;
};

}  // namespace Tillbrook::Game

#pragma once
// The battle pass ("AdventureBox"): a calendar event during whose runs three mission slots pay
// battle pass points; the points climb a track of stages in tiers of twenty, each stage with a free
// and a premium reward; the premium track is bought as the golden ticket, the store product
// "golden_ticket_battle_pass", which also allows the battle pass's harvest buff.
//
// The manager owns the run's record (data/AdventureBoxData.h), builds the missions
// (AdventureBoxMissions.h), the track and its granter (AdventureBoxRewards.h), reacts to the
// calendar, checks the missions' daily expiry once a second while a run is on, decides the starting,
// progress and ending flows, schedules the run's notifications, builds the main dialog's record and
// routes the reward, tier and next-tier dialogs.
//
// Run states: no run -> running (InitEvent: a new record; only the event model, the developer end
// time and a ticket kept for the next run are carried over) -> ended with rewards pending (the model
// inactive, the run id kept, reached rewards unclaimed: the ending flow pays them) -> ended (the
// claim that empties them completes the stop: the tick stops, the run's hints are forgotten and
// "battlePassEnds" is sent once). A run id that has run never starts again, also when the run ended
// early at its last stage while its calendar window still covers the clock; a new run waits while
// the previous run's rewards are unclaimed.
//
// Saving: every change is written at once. A claim and its mark are one write (also after the
// run's stop), as are a mission's points and the next missions, and the golden ticket's premium and
// the market's mark that the purchase was granted.
//
// The views (AdventureBoxDialog.h) are given through AdventureBoxViews by the composition root: the
// main dialog, the info and next-tier dialogs; the map badge sits in the HUD's slot. Without a main
// dialog the progress flow claims the completed missions (as the main dialog's record does) and
// opens the common reward dialog of the reached stages, and of the passed tiers' premium rewards, so
// that a run pays what it reaches.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "data/Knowledge.h"
#include "economy/purchases/Transaction.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/battlepass/AdventureBoxAnalytics.h"
#include "events/battlepass/AdventureBoxBadgeViews.h"
#include "events/battlepass/AdventureBoxConfigs.h"
#include "events/battlepass/AdventureBoxDialogData.h"
#include "events/battlepass/AdventureBoxMissions.h"
#include "events/battlepass/AdventureBoxRewards.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Event.h"
#include "ui/components/MetaGameEventManager.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class GameEventManager;
class IBaseDialogMediator;
class MarketManager;
class UserProfileData;

// The battle pass's views, which the next step builds; each may be missing.
struct AdventureBoxViews {
  // The main dialog's mediator opening `tab`; none: the progress flow pays through the reward dialog.
  std::function<std::shared_ptr<IBaseDialogMediator>(TabType tab)> mainDialog;
  // Whether the main dialog is the dialog on top now.
  std::function<bool()> isMainDialogActive;
  // Closes an open main dialog.
  std::function<void()> closeMainDialog;
  // Regenerates an open main dialog's record.
  std::function<void()> updateMainDialog;
  // The info and next-tier dialogs' mediators; none: not shown.
  std::function<std::shared_ptr<IBaseDialogMediator>()> infoDialog;
  std::function<std::shared_ptr<IBaseDialogMediator>()> nextTierDialog;
  // The map shows the badge's hint (its badge and tip); none: the starting flow cannot show.
  std::function<bool()> badgeHintShown;
  // Shows the missions' progress records on the map badge; none: the manager's widget animator
  // posts them as the badge's map steps.
  std::function<void(const std::vector<MissionProgressData>&)> animateWidget;
};

// What the battle pass is made with (the composition root sets the game's; tests their own).
struct AdventureBoxServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<std::shared_ptr<const StagesConfig>()> stages;
  std::function<std::shared_ptr<AdventureBox::MissionsConfig>()> missions;
  std::function<std::shared_ptr<const AdventureBox::DifficultyConfig>()> difficulty;
  // The granters' services; none: the game's (RewardServices::Default).
  std::optional<RewardServices> rewards;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  // A rewarded action's experience for the player status ("adventureBoxEasy" ...).
  std::function<void(const std::string& key, int32_t multiplier)> addPendingXp;
  // The purchase module: its late payment-success event and the ticket's price.
  std::function<MarketManager*()> market;
  // The main action queue the dialogs are queued on; none: the live-ops module's.
  std::function<ActionManager*()> actions;
  AdventureBoxViews views;
  // Told once the battle pass has built its parts at the module's start.
  std::function<void(AdventureBoxManager&)> ready;
};

class AdventureBoxManager : public BaseCalendarEventManager,
                            public IHasPendingReward,
                            public IHasPushNotification,
                            public IHasLevelStartBadge {
 public:
  static constexpr const char* GOLDEN_TICKET_PURCHASE = "golden_ticket_battle_pass";
  static constexpr const char* kGoldenTicketSource = "Market_GoldenTicketOffer";
  static constexpr int32_t STAGES_PER_TIER = StagesConfig::STAGES_PER_TIER;
  static constexpr int32_t REWARD_CHEST_TYPE = 8;
  static constexpr const char* kBadgeLevelStartName = "AdventureBoxBadgeStartLevel";
  static constexpr int32_t kLevelStartBadgePriority = 99;
  static constexpr int64_t kMiddlePushMs = 259'200'000;
  static constexpr int64_t kEndPushMs = 518'400'000;
  static constexpr int64_t kLastDayMs = 86'400'000;

  explicit AdventureBoxManager(AdventureBoxServices services);
  ~AdventureBoxManager() override;

  // --- the event base ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::AdventureBox; }
  EventDurationType DurationType() const override { return EventDurationType::None; }
  std::vector<std::string> EssentialBundles() const override;
  BaseEventDataItem* EventRecord() const override { return Record(); }
  void InitParts() override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  void InitEvent(const std::string& eventId) override;
  void ActivateEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void ForceStopEvent() override {}
  void LogEventStop() override;
  bool HasEndingEventFlow() const override;
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override;
  // The first map of a session brings one event forward: not the battle pass the player has seen
  // as it stands, unless something waits to be taken in it.
  bool CanShowForceProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  bool HasPendingRewards() const override;
  // What the main dialog shows now, as one text (the run, the points, each slot's mission and
  // count); empty without a running record.
  std::string NoticeState() const override;
  // A completed mission or a reached stage waits to be claimed.
  bool IsAvailableReward() const;
  static std::vector<Knowledge> AllFtueKnowledge();

  // --- the run ---
  AdventureBoxUserData* Record() const;
  std::shared_ptr<UserProfileData> Profile() const override;
  // The missions' slots into the record, and the record saved.
  void Save();

 protected:
  std::string* SeenNoticeField() const override;
  void SaveSeenNotice() override { Save(); }

 public:
  bool IsMissionsExpired() const;
  bool IsBattlePassExpired() const { return GetCurrentMetaGameEventTimer() < 1; }
  static bool IsStageLastInTier(int32_t stage) { return AdventureBoxRewardsController::IsStageLastInTier(stage); }
  bool WasTierShown(int32_t tier) const;
  // Stops a running run whose points reached the last stage.
  void TryStopByLastStage();
  // Once a second while a run is on: the missions' expiry.
  void OnTimeUpdate();
  // Whether the run's bundles and configuration let it run at all.
  bool IsConfigured() const { return !configRefused_; }
  bool IsAvailable() const { return isAvailable_; }
  // The developer run ("AdventureBox_admin", its requirements not asked) from now for the calendar's
  // run length, when no run is on and no reward of the last one waits.
  void StartDeveloperRun();

  // --- the hints' knowledge ---
  bool Knows(Knowledge knowledge) const;
  bool NeedToShowBadgeHint() const;
  bool IsIntroducingWasPassed() const { return Knows(Knowledge::ADVENTURE_BOX_INTRODUCED); }
  void TrackLearningProgress(Knowledge knowledge);
  void AdventureBoxIntroduced(Knowledge knowledge);
  void ResetFTUE();
  void ResetFTUEOnEventEnd();
  void ResetDebug();

  // --- pushes ---
  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t eventStart,
                                                                                      int64_t eventEnd) override;

  // --- the premium and the golden ticket ---
  bool HasPremium() const;
  // The premium on or off for this run (the purchase, the developer's toggle), saved; "buyPremium".
  void SetGoldenTicket(bool isActive);
  // The market's late payment-success event.
  void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction);
  bool TryGetCurrentEventCardShirtId(std::string& shirtId) const;
  GoldenTicketDialogData GenerateDataForGoldenTicket() const;
  AdventureBoxTicketBaitDialogData GetDataForTicketBaitDialog() const;
  // The offer queued after the main dialog closed / at once over it.
  void ShowGoldenTicketDialog();
  void ShowForcedGoldenTicketDialog(bool needToOpenBox);
  void OnGoldenTicketClosed() { hasGoldenTicketBeenShown_ = true; }
  void OnGoldenTicketClose(bool needToOpenBox);
  bool NeedToShowGTDialogOnClose() const { return !hasGoldenTicketBeenShown_ && !HasPremium(); }
  bool NeedToShowGoldenTicketAnimation() const { return needToShowGoldenTicketAnimation_; }
  // The level-start dialog's badge: only without the premium.
  bool TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const override;
  std::shared_ptr<IBaseDialogMediator> BadgeStartLevelInfoDialogMediator() override;
  std::string BadgeLevelStartName() const override { return kBadgeLevelStartName; }
  int32_t LevelStartBadgePriority() const override { return kLevelStartBadgePriority; }
  Platform::Event<> PremiumBoughtEvent;

  // --- the main dialog's record and the dialogs' routing ---
  AdventureBoxDialogData GenerateDataForDialog();
  // The tier boundaries of one showing (see the table in the source): `shared` when the two states
  // are one record (no snapshot of what the player last saw).
  static void ClampAtTierBoundaries(BattlePassProgressState& previous, BattlePassProgressState& current, bool shared,
                                    BattlePassData& track, bool& introduceNewTier);
  void ShowMainDialog(bool byButton, std::function<void()> onDisappear);
  void ShowMainDialogAuto(TabType tab, std::function<void()> onDisappear);
  void ShowMainDialogInstant(TabType tab);
  void CloseMainDialog();
  void UpdateMainDialog();
  bool IsMainDialogActive() const;
  // Repairs empty mission slots before the main dialog and at a badge tap.
  void HardcodeMissionRefresher();
  void ShowRewardForTierDialog(bool reopenMainDialog);
  void ShowGoToNextTierDialog();
  void ShowManyRewardsDialog(AdventureBoxRewardType type, const RewardsSet& rewards, std::function<void()> onDisappear = {});
  // The ending flow: every reached, unclaimed reward. `closed` runs once its dialog has gone.
  void ShowEndEventDialog(std::function<void()> closed = {});
  void ShowInfoDialog();
  bool CheckAllPossibleRewardsWereClaimed();
  // The main dialog's mediator (none while no main dialog is wired).
  std::shared_ptr<IBaseDialogMediator> GetMediator(TabType tab = TabType::Missions) const;
  TabType TabToOpen() const { return tabToOpen_; }

  // --- the map ---
  void RefreshWidgetView();
  // The badge's first-time hint: a tip at the map's battle pass badge ("AdventureBoxBadgeHint", or
  // "AdventureBoxBadgeNewSeasonHint" for a player who met the battle pass in an earlier run) after
  // the map's UI is up and 0.2 s; `ended` runs once its step is over, shown or not.
  void ShowWelcomeDialog(std::function<void()> ended);
  const char* BadgeHintTemplate() const;
  // The badge's steps on the map; the badge's slot gives itself to it.
  WidgetAnimator& Animator() { return widgetAnimator_; }
  bool IsMissionNew(const Mission&) const { return false; }
  bool IsTutorialShown() const { return true; }

  // --- parts ---
  AdventureBoxRewardsController& RewardsController() { return *rewardsController_; }
  const AdventureBoxRewardsController& RewardsController() const { return *rewardsController_; }
  MissionsController& Missions() { return *missionsController_; }
  const MissionsController& Missions() const { return *missionsController_; }
  AdventureBoxRewardManager& RewardManager() { return *rewardManager_; }
  const AdventureBoxAnalytics& Analytics() const { return *analytics_; }
  const AdventureBoxServices& services() const { return services_; }

  // --- what the parts ask ---
  Platform::RandomGenerator& Random() const;
  GameEventManager& GameEventsModule();
  std::shared_ptr<AdventureBox::MissionsConfig> MissionsConfigAsset() const;
  std::shared_ptr<const AdventureBox::DifficultyConfig> DifficultyConfigAsset() const;
  // Whether another event of the type runs now, and when its run ends (Unix ms; 0 without one).
  bool IsEventActive(LiveOpsEventType type) const;
  int64_t EventEndMs(LiveOpsEventType type) const;
  void AddPendingXp(const std::string& key);
  // Extra battle pass points (a reward of the track), saved.
  void AddPoints(int32_t points);

 private:
  RewardServices Rewards() const;
  ActionManager* Actions() const;
  void QueueDialog(std::shared_ptr<IBaseDialogMediator> mediator, std::function<void()> onDisappear);
  // The progress flow without the main dialog: the missions claimed, the reached rewards shown.
  void PayProgressWithoutMainDialog(std::function<void()> onDisappear);
  // Each claim's dialog has a granter of its own, set up for the claim as the track is now.
  std::shared_ptr<AdventureBoxRewardManager> MakeGranter(AdventureBoxRewardType type);
  std::shared_ptr<IBaseDialogMediator> MakeTierChest();
  std::shared_ptr<IBaseDialogMediator> MakeRewardDialog(std::shared_ptr<AdventureBoxRewardManager> granter);
  // "AdventureBox", "AdventureBoxPremium" with the premium.
  std::string ClaimSource() const;
  void OnRewardClaimed();
  void OnMissionComplete(Mission& mission);
  void OnEventStop();
  void SubscribeTick();
  void RememberDialog(std::shared_ptr<IBaseDialogMediator> mediator);

  AdventureBoxServices services_;
  std::shared_ptr<const StagesConfig> stages_;
  std::unique_ptr<AdventureBoxAnalytics> analytics_;
  std::unique_ptr<MissionsController> missionsController_;
  std::unique_ptr<AdventureBoxRewardsController> rewardsController_;
  std::unique_ptr<AdventureBoxRewardManager> rewardManager_;
  std::vector<Platform::Subscription> subscriptions_;
  Platform::Subscription tick_;
  Platform::HandlerId payments_ = 0;
  MarketManager* paymentsOn_ = nullptr;
  // The dialogs the manager opened and still holds (their mediators live as long as their views).
  std::vector<std::shared_ptr<IBaseDialogMediator>> dialogs_;
  TabType tabToOpen_ = TabType::Missions;
  int32_t progressStageForAnalytics_ = -1;
  bool needToShowGoldenTicketAnimation_ = false;
  bool hasGoldenTicketBeenShown_ = false;
  bool fistWidgetShow_ = true;
  WidgetAnimator widgetAnimator_;
  bool isAvailable_ = false;
  bool configRefused_ = false;
  bool stopPending_ = false;
};

}  // namespace Tillbrook::Game

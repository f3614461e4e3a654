#pragma once
// The vegetables ("Vegetables"): a calendar event in which drops won in levels water a garden. The
// main vegetable grows through its tier's stages, each paying its reward once; four beds grow
// carrots with every pour, harvested by a tap; a fully grown vegetable pays its last stage and the
// ripe carrots, and the next tier brings a new vegetable. Every pour counts as contest points. No
// server is asked: the whole state is the profile's vegetables record, written at each change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "events/vegetables/VegetablesConfig.h"
#include "events/vegetables/VegetablesGame.h"
#include "events/vegetables/VegetablesGameplay.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/BaseEventRewardManager.h"
#include "liveops/EventPvpSupport.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Event.h"
#include "round/hud/LevelEndBadges.h"

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;
class UserProfileData;
class VegetablesManager;
class VegetablesUserData;

// What the vegetables need of the game beyond the live-ops module (the composition root provides it).
struct VegetablesServices {
  std::function<std::shared_ptr<const VegetablesConfig>()> config;
  // The player status's pending experience of a pour.
  std::function<void(const std::string& source, int32_t amount)> addPendingXp;
  // Levels start through the level-start dialog; and that dialog opened (not by itself).
  std::function<bool()> levelStartByDialog;
  std::function<void(const std::string& origin)> openLevelStart;
  // The device's region weighs in kilograms; none: it does.
  std::function<bool()> metric;
  // Granters of the rewards; none: the game's (RewardServices::Default).
  std::optional<RewardServices> rewards;
};

// The vegetables' granter: a stage's (or a fully grown vegetable's) rewards into the dialog, a
// harvested carrot's at once through the ledger, the drops a won level brought and the pour's
// contest points.
class VegetablesRewardManager : public BaseEventRewardManager {
 public:
  VegetablesRewardManager(VegetablesManager& manager, RewardServices services);
  std::string RewardDialogName() const override { return {}; }
  std::vector<RewardData> GetRewards() override { return _rewards; }
  void SetRewards(std::vector<RewardData> rewards) { _rewards = std::move(rewards); }
  GameEventType CollectCurrencyEventType() const override { return GameEventType::CollectEventCurrencyVegetables; }
  // The record's pending contest points applied and reported; below 1 nothing happens.
  void ApplyCollectedPoints();
  // A carrot's reward: free helpers and coins through the ledger ("CarrotReward"); others skipped.
  void AddSecondaryVegetableReward(const std::vector<RewardData>& rewards);

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  VegetablesManager& manager_;
  std::vector<RewardData> _rewards;
};

// What the dialog shows, taken from the record and the garden's rules.
struct VegetablesDialogData {
  int32_t collectedCurrency = 0;
  float progress = 0;
  VegetableState mainVegetableState;
  std::vector<VegetableState> secondaryVegetablesState;
  bool IsFirstShow = false;
  std::vector<RewardData> nextStageReward;
  int32_t pouredDrops = 0;
  float currentWeight = 0, targetWeight = 0, startWeight = 0;
  int32_t freeDropsAward = 0;
  int64_t endTimeStamp = 0;
  int32_t currentStage = 0;
  bool isFtue = false;
  std::vector<RewardData> lastClaimReward;
  std::function<bool()> HasPendingReward;
  std::function<std::vector<RewardData>()> getRewardDelegate;
  // The run's seconds left, read each frame.
  std::function<int64_t()> secondsLeft;
  bool isMetric = true;
};

class VegetablesManager : public BaseCalendarEventManager,
                          public IHasGameManager,
                          public IHasGameCollectables,
                          public IHasLevelStartHandler,
                          public IHasPushNotification,
                          public IHasLevelEndBadge,
                          public EventPvpSupport,
                          public std::enable_shared_from_this<VegetablesManager> {
 public:
  static constexpr const char* kStartPush = "VegetablesStart";
  static constexpr const char* kEndPush = "VegetablesEnd";
  static constexpr int64_t kEndPushBeforeMs = 86'400'000;
  static constexpr const char* kFlyingCurrency = "Vegetables_FlyingCurrency";
  // The slots of the four beds.
  static constexpr int32_t kBeds = 4;

  VegetablesManager(VegetablesServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                    std::function<ActionManager*()> actions);

  LiveOpsEventType EventType() const override { return LiveOpsEventType::Vegetables; }
  EventDurationType DurationType() const override { return EventDurationType::Average; }
  BaseEventDataItem* EventRecord() const override;
  VegetablesUserData* Record() const;
  std::shared_ptr<const VegetablesConfig> Config() const { return config_; }
  VegetablesGameplayController& GameplayController() { return controller_; }
  const VegetablesGameplayController& GameplayController() const { return controller_; }
  VegetablesRewardManager* RewardManager() const { return rewardManager_.get(); }

  void InitParts() override;
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  // The run's ending is skipped: its unclaimed stage rewards are dropped (a fully grown vegetable
  // still waits).
  void ForceStopEvent() override;
  void LogEventStop() override;
  std::string GetSkin() const override;
  static std::vector<Knowledge> AllFtueKnowledge();

  bool NeedToShowStartingFlow() const override;
  bool NeedToShowDialog() const override;
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  bool HasPendingRewards() const;

  // --- the drops ---
  void ChangeCurrency(int32_t value) override;
  int32_t GetFreeDrops() const;
  void ClaimFreeDrops();
  void ApplyCollectedCurrency(int32_t amount) override;
  bool IsAffectedByAd() const override { return false; }

  // --- stages and tiers ---
  bool IsStageRewardClaimed(int32_t stage) const;
  void MarkStageRewardClaimed();
  // The collect of the presented reward: granted into `container` with its stage marked claimed,
  // in one write. The rewards granted.
  std::vector<RewardData> CollectPendingRewards(const IRewardDropContainer* container);
  void GoToNextTier();
  void PourAlmostFull();
  // The player confirms the end of the run (saved).
  void ConfirmRunEnd();
  void MarkIntroShown();
  bool HasKnowledge(Knowledge knowledge) const;
  void GotKnowledge(Knowledge knowledge);
  void InOneWrite(const std::function<void()>& change);

  // Raised when the garden changed: the open dialog refreshes.
  Platform::Event<> OnUpdateView;
  Platform::Event<> OnStopByFullGrown;

  // --- the dialog ---
  VegetablesDialogData DialogData();
  std::shared_ptr<IBaseDialogMediator> GetMediator();
  // The rules' dialog lives as long as it is shown, also past the garden's dialog that opened it.
  void KeepInfoMediator(std::shared_ptr<IBaseDialogMediator> mediator) { infoMediator_ = std::move(mediator); }
  const VegetablesServices& services() const { return services_; }
  ActionManager* Actions() const { return actions_ ? actions_() : nullptr; }

  // --- the level ---
  void OnLevelStart() override;
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return _gameManager; }
  void DestroyGameManager() override { _gameManager.reset(); }
  bool IsGameManagerAvailable() const;

  // --- the win dialog: the level's drops counted on from the drops held before it ---
  int32_t BadgePriority() const override { return 3; }
  std::string ProviderName() const override { return "Vegetables"; }
  void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) override;
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override;
  // The tip at the badge on the map, the run's introduction.
  std::string GetLinkToMainBadgeTip() const;

  // Duels pay drops, counted on from the drops held.
  std::string PvpValueItem() const override;
  std::string FlyingCurrency() const override { return kFlyingCurrency; }

  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t start, int64_t end) override;
  std::shared_ptr<UserProfileData> ProfileRecord() const { return profile_ ? profile_() : nullptr; }

 private:
  const LiveopsEventManager& PvpEvent() const override { return *this; }
  CurrencyTypes PvpCurrency() const override { return CurrencyTypes::Drops; }
  void InitEventDataItem();
  void ResetBeds();
  void InitController();
  void OnGameplayModelChanged();
  void OnNewStageAchieved();
  RewardServices RewardServicesNow() const;

  VegetablesServices services_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<ActionManager*()> actions_;
  std::shared_ptr<const VegetablesConfig> config_ = std::make_shared<const VegetablesConfig>();
  VegetablesGameplayController controller_;
  std::shared_ptr<VegetablesGameManager> _gameManager;
  std::unique_ptr<VegetablesRewardManager> rewardManager_;
  std::vector<RewardData> lastClaimReward;
  bool _newSessionIsCounted = false;
  std::shared_ptr<IBaseDialogMediator> infoMediator_;
  Platform::Subscription modelChanged_, newStage_;
};

}  // namespace Tillbrook::Game

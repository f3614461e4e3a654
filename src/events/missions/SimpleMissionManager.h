#pragma once
// The missions event ("SimpleMission"): while its calendar run is on, the player has one repeating
// mission, a chain of tasks, each asking for a count of one kind of level result before the
// mission's time is out. The end of a round hands the manager the round's results (OnGameEvent);
// they are kept in the record at once and counted when the map next refreshes the event. A
// finished task's rewards go into the record's waiting list at once, so a restart before the
// reward dialog keeps them; the dialog grants the oldest entry, once. A failed mission (time out)
// is replaced by a new one; the event's stop ends the chain.
//
// A run with a skin offers the staged missions first: the best one not stopped before whose dialog
// ("EventMissionDialog_" + its name) is there. A repeating mission gives way to one at its next
// finished task. A staged mission that finishes its last stage runs again while its repeats allow,
// else it is stopped, remembered (never chosen again) and the next mission starts.
//
// A saved mission whose definition is gone from the configuration resets the mission's own fields
// only: the counters, the day's count and the rewards waiting for the player stay, and a new
// mission starts. A mission's duration (the time left in the run) is written into its own copy of
// the definition, never into the configuration.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "events/missions/MissionMapAnimations.h"
#include "events/missions/Missions.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsManager.h"

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;
class UserProfileData;

// What the missions event is made with (the composition root sets the game's; tests their own).
struct MissionServices {
  std::function<std::shared_ptr<const MissionsConfig>()> config;
  // How the task kinds show (none: their texts are empty and their pictures grey).
  std::function<std::shared_ptr<const MissionsViewConfig>()> viewConfig;
  std::function<std::shared_ptr<UserProfileData>()> profile;
  // The time manager's correction of the device's UTC clock, in seconds (0 when none).
  std::function<int32_t()> utcTimeSpanSeconds;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  RewardServices rewards;
  // Whether a dialog template is loaded (every one is when none is given).
  std::function<bool(const std::string&)> dialogAvailable;
  // Opens the level start, named as coming from `from`, where levels start through its dialog.
  std::function<void(const std::string& from)> showLevelStart;
  // Asks the app rater, which may queue its dialog behind a mission's reward (none: no rater).
  std::function<void()> askRater;
};

// The granter of the waiting mission rewards: the oldest waiting entry, booked once; coins are
// booked as drawn (the draw already scaled them to the level price).
class MissionRewardManager : public BaseRewardManager {
 public:
  static constexpr const char* kDialogName = "MissionRewardDialog";
  // The last stage's reward of a staged mission that does not run again.
  static constexpr const char* kCompleteDialogName = "MissionCompleteRewardDialog";
  MissionRewardManager(RewardServices services, std::shared_ptr<UserSimpleMissionData> record,
                       std::function<void(const Corvanta::Analytics::HACustomEvent&)> send, bool missionComplete = false);
  std::string RewardDialogName() const override { return missionComplete_ ? kCompleteDialogName : kDialogName; }
  std::string AnalyticsRewardFrom() const override { return "Missions"; }
  std::vector<RewardData> GetRewards() override;

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::shared_ptr<UserSimpleMissionData> record_;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send_;
  bool missionComplete_ = false;
};

class SimpleMissionManager : public BaseCalendarEventManager, public IHasPushNotification {
 public:
  static constexpr const char* DEFAULT_MISSION_DIALOG_NAME = "DefaultMissionDialog";
  static constexpr const char* EVENT_MISSION_DIALOG_NAME = "EventMissionDialog_";
  static constexpr const char* kBundle = "simplemission_default";
  static constexpr int64_t kEndReminderBeforeMs = 7'200'000;

  explicit SimpleMissionManager(MissionServices services) : services_(std::move(services)) {}
  // The tasks' texts and pictures (the badge's and the dialogs'); none without a configuration.
  // The mission's reward was shown: a player doing well may be asked to rate the game.
  void AskRater() const {
    if (services_.askRater) services_.askRater();
  }
  std::shared_ptr<const MissionsViewConfig> ViewConfig() const { return services_.viewConfig ? services_.viewConfig() : nullptr; }
  ~SimpleMissionManager() override;

  void InitParts() override;
  LiveOpsEventType EventType() const override { return LiveOpsEventType::SimpleMission; }
  EventDurationType DurationType() const override { return EventDurationType::Short; }
  BaseEventDataItem* EventRecord() const override;
  std::vector<std::string> EssentialBundles() const override { return {kBundle}; }
  std::string GetBadgeTemplateName() const override { return "MissionBadge"; }
  bool HasEndingEventFlow() const override { return false; }

  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;

  bool NeedToShowStartingFlow() const override { return isNewMission_ && IsCurrentMetaGameEventActive(); }
  bool NeedToShowProgressFlow() const override;
  bool CanShowForceProgressFlow() const override;
  bool NeedToShowEndingFlow() const override { return false; }
  // A waiting reward while the event runs.
  bool IsAvailableReward() const;
  void SetNewSessionFlagsFalse();
  // What the mission dialog shows now, as one text (the run, the mission, its task and count);
  // empty without a running mission.
  std::string NoticeState() const override;

  // The map's badge animator, given by each map screen; the badge steps are queued through it.
  void InjectDependencies(std::shared_ptr<IMissionAnimationManager> animator) { animator_ = std::move(animator); }
  // A level result from the end of a round: kept (saved) when it is of the current task's kind.
  void OnGameEvent(const GameEvent& gameEvent);
  IBaseMission* ActiveMission() const { return activeMission_.get(); }
  const std::shared_ptr<const MissionsConfig>& Config() const { return config_; }
  std::shared_ptr<UserSimpleMissionData> Record() const;

  // The mission dialog of the active mission (none without one).
  // `onShown` runs once its dialog is on screen.
  std::shared_ptr<IBaseDialogMediator> GetMediator(bool autoOpenOnStartMission, std::function<void()> onShown = nullptr);
  // Queues the chest dialog of the oldest waiting reward; `closed` runs once it has gone. False
  // when nothing waits or there is no queue.
  bool ShowRewardDialog(std::function<void()> closed);
  // The chest dialog the oldest waiting reward opens in: the completed mission's for the last stage
  // of a staged mission that was stopped rather than run again (known in this session only).
  std::string NextRewardDialogName() const;

  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t eventStart,
                                                                                      int64_t eventEnd) override;

  // Once a second while a mission runs (also called by tests after moving the clock).
  void UpdateTimer();
  // The UTC day (date ticks of its midnight) the day's task count belongs to now.
  int64_t Today() const;

 private:
  void InitMission();
  void Resume();
  void NewMission();
  void StopMission();
  // The staged mission a new mission would be: only in a run with a skin.
  const EventMissionData* AvailableEventMission() const;
  bool DialogAvailable(const std::string& name) const;
  // Keeps a finished task's rewards waiting in the record.
  void KeepReward(const IBaseMission& mission);
  void StartNextTask(int32_t stage, Priority priority);
  void Subscribe();
  void OnTaskComplete(bool isLastForMission);
  void OnMissionComplete();
  void OnFail();
  void Save();
  std::string* SeenNoticeField() const override;
  void SaveSeenNotice() override { Save(); }
  MissionContext Context() const;

  MissionServices services_;
  std::shared_ptr<const MissionsConfig> config_;
  std::shared_ptr<IBaseMission> activeMission_;
  MissionEventType lastMissionEventType_ = MissionEventType::None;
  int32_t lastLevelPrice_ = 1000;
  bool isNewSession_ = true;
  bool isNewMission_ = false;
  bool isResumeMission_ = false;
  std::vector<Platform::Subscription> missionSubs_;
  Platform::Subscription second_;
  std::shared_ptr<IBaseDialogMediator> rewardMediator_;
  // The waiting reward (its task and mission numbers) of a staged mission's last stage, when the
  // mission was stopped rather than run again: its dialog is the completed mission's.
  std::optional<std::pair<int32_t, int32_t>> completedMissionReward_;
  std::shared_ptr<IMissionAnimationManager> animator_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game

/*
 * Runs the missions of a calendar event on top of the player's record: it keeps one active
 * mission, follows its signals and starts the next one when it completes, fails or gives way.
 * InitMission serves both a new run and a refresh; it calls NewMission, or remakes the saved
 * mission through Resume. Game events are put into the record for the mission to apply later.
 * Finished tasks leave their rewards in the record's list, and ShowRewardDialog pays them out from
 * the oldest on through a MissionRewardManager. The record carries the saved progress, while
 * activeMission_, the session flags and the last task kind live in the manager.
 */
#include "events/missions/SimpleMissionManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "events/missions/MissionDialogs.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/framework/BaseDialog.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "SimpleMission";
using Corvanta::Core::Utils::TimeTools;

}  // namespace

// --- the reward granter ---

MissionRewardManager::MissionRewardManager(RewardServices services, std::shared_ptr<UserSimpleMissionData> record,
                                           std::function<void(const Corvanta::Analytics::HACustomEvent&)> send,
                                           bool missionComplete)
    : BaseRewardManager(std::move(services)),
      record_(std::move(record)),
      send_(std::move(send)),
      missionComplete_(missionComplete) {}

std::vector<RewardData> MissionRewardManager::GetRewards() {
  if (!record_ || record_->availableRewards.empty()) return {};
  return record_->availableRewards.front().Rewards;
}

void MissionRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container,
                                        const std::string& source) {
  if (reward.RewardType != RewardTypes::coins) return BaseRewardManager::HandleReward(reward, container, source);
  AccountantManager* l = ledger();
  if (!l) {
    Platform::Log::Error(kArea, "no coin ledger; " + std::to_string(reward.Count) + " coins from " + source + " not granted");
    return;
  }
  // Booking comes before the animation, which shows the difference the ledger reports. Without a
  // container the coins are booked all the same and nothing flies.
  const Currency booked = l->ChangeAmountCoins(reward.Count, source, false);
  if (container)
    ShowFlyingCoins(booked.GetDiff(), source, container->CoinsRewardPosition(), container->OnFlyingAnimationCompleted());
}

void MissionRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  MissionReward removed;
  // The analytics event depends on the removal: it goes out when the record gave up an entry, and
  // it describes that entry.
  if (!record_ || !record_->RemoveRewardsFromAvailableList(rewards, &removed)) return;
  if (send_) send_(MissionAnalytics::TaskReward(removed, rewards));
}

// --- the manager ---

SimpleMissionManager::~SimpleMissionManager() = default;

void SimpleMissionManager::InitParts() {
  config_ = services_.config ? services_.config() : nullptr;
  if (!config_) Platform::Log::Error(kArea, "no missions configuration: no mission can start");
  isNewSession_ = true;
}

BaseEventDataItem* SimpleMissionManager::EventRecord() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->Missions.get() : nullptr;
}

std::shared_ptr<UserSimpleMissionData> SimpleMissionManager::Record() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->Missions : nullptr;
}

MissionContext SimpleMissionManager::Context() const {
  MissionContext c;
  c.random = services_.random;
  // The callback holds a bare pointer to this manager, so a mission must not send through it after
  // the manager is gone.
  c.send = [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); };
  return c;
}

void SimpleMissionManager::Save() {
  if (auto record = Record()) record->Notify();
}

// The result is the start of the shifted day in ticks, not a day count, and serves for comparison.
// With a span of 10800 seconds, 22:30 UTC becomes 01:30 of the next day, so the missions' day
// turns at 21:00 UTC.
int64_t SimpleMissionManager::Today() const {
  const int64_t span = services_.utcTimeSpanSeconds ? services_.utcTimeSpanSeconds() : 0;
  const int64_t day = TimeTools::UtcDayStart(TimeManager::Now() + span * TimeTools::kMsPerSecond);
  return TimeTools::FromUnixMilliseconds(day).Ticks;
}

void SimpleMissionManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  // A new run always starts a new mission; a mission the last run left is dropped.
  activeMission_.reset();
  missionSubs_.clear();
  // The reset has to come before InitMission, which starts a new mission just when the record's
  // type is None and would otherwise resume the old one.
  if (auto record = Record()) record->ResetMissionData();
  InitMission();
  Save();
}

void SimpleMissionManager::RefreshEvent() {
  if (!IsCurrentMetaGameEventActive()) return;
  // The flag is tested before InitMission may set it, so this animation follows a resume made by
  // an earlier call. InitMission then rebuilds a saved mission from the record at each refresh of
  // an active event.
  if (isResumeMission_ && animator_) animator_->ResumeMission();
  BaseCalendarEventManager::RefreshEvent();
  InitMission();
  Save();
}

void SimpleMissionManager::StopEvent() {
  // The end of the run counts as stopping the mission: a staged one goes into completedMissionsIds
  // here even if its stages are not finished.
  if (Model().isActive) StopMission();
  BaseCalendarEventManager::StopEvent();
  Save();
}

bool SimpleMissionManager::NeedToShowProgressFlow() const {
  // The round's results wait in the record until the map's refresh applies them, which comes after
  // the map has arranged its presenters: a task they fill already wants its progress shown.
  const bool filledByWaitingResults = activeMission_ && activeMission_->IsFullAfterFilling();
  // A new session shows the mission once for what it is now: a start finding what the player saw
  // last time leaves it on its badge.
  const bool unseen = isNewSession_ && !NoticeSeen();
  // Calls the base class's CanShowForceProgressFlow and not the override below. The override
  // refuses a mission already seen that has no reward waiting, which would also hide a task filled
  // by the waiting results.
  return BaseCalendarEventManager::CanShowForceProgressFlow() && !NeedToShowStartingFlow() &&
         (unseen || IsAvailableReward() || filledByWaitingResults);
}

bool SimpleMissionManager::CanShowForceProgressFlow() const {
  // The first map of a session brings one event forward: not the mission the player has seen as
  // it stands, unless a reward waits in it.
  return BaseCalendarEventManager::CanShowForceProgressFlow() && (!NoticeSeen() || IsAvailableReward());
}

std::string* SimpleMissionManager::SeenNoticeField() const {
  const auto record = Record();
  return record ? &record->seenNotice : nullptr;
}

std::string SimpleMissionManager::NoticeState() const {
  const auto record = Record();
  // Read from the record alone: the map asks before the running mission is made again at a start.
  if (!record || record->missionType == MissionType::None) return {};
  // A new task, stage, counted value or start time gives a different text, so the mission no
  // longer matches what was seen. The separators keep neighbouring numbers apart: stage 1 with
  // task 12 and stage 11 with task 2 would otherwise read the same.
  return Model().currentEventId + "|" + std::to_string(static_cast<int32_t>(record->missionType)) + "|" + record->missionId +
         "|" + std::to_string(record->stageIndex) + "|" + std::to_string(record->taskIndex) + "|" +
         std::to_string(record->taskValue) + "|" + std::to_string(static_cast<int64_t>(record->startTaskTime));
}

bool SimpleMissionManager::IsAvailableReward() const {
  if (!IsCurrentMetaGameEventActive()) return false;
  const auto record = Record();
  return record && !record->availableRewards.empty();
}

void SimpleMissionManager::SetNewSessionFlagsFalse() {
  isNewSession_ = false;
  isNewMission_ = false;
  isResumeMission_ = false;
}

void SimpleMissionManager::InitMission() {
  const auto record = Record();
  if (!record) return;
  if (const auto profile = services_.profile ? services_.profile() : nullptr) lastLevelPrice_ = profile->PriceOfLastOpenedLevel();
  const int64_t today = Today();
  // The day only moves forward. A first run (value below 1) or a later day restarts the task count
  // at 0 before a mission is made; a clock turned back to an earlier day leaves both the saved day
  // and the count as they are.
  if (record->lastDayPlayedMission < 1 || record->lastDayPlayedMission < today) {
    record->lastDayPlayedMission = today;
    record->todayTaskNumber = 0;
    record->Notify();
  }
  if (record->missionType == MissionType::None)
    NewMission();
  else if (!record->missionId.empty())
    Resume();
}

bool SimpleMissionManager::DialogAvailable(const std::string& name) const {
  return !services_.dialogAvailable || services_.dialogAvailable(name);
}

// A staged mission needs a configuration, a record and a skin for the event; without one of them
// the choice falls to the repeating mission. Its dialog is looked up by the mission's Name, while
// the completed list holds ids.
const EventMissionData* SimpleMissionManager::AvailableEventMission() const {
  const auto record = Record();
  if (!config_ || !record || Model().skinId.empty()) return nullptr;
  return config_->BestEventMission(record->completedMissionsIds, [this](const EventMissionData& m) {
    return DialogAvailable(EVENT_MISSION_DIALOG_NAME + m.Name);
  });
}

// Clearing the old subscriptions first lets this be called for each new mission without a signal
// being handled twice. The handlers read activeMission_ when they run instead of capturing the
// mission, so they follow a replacement and do not keep an old mission alive.
void SimpleMissionManager::Subscribe() {
  missionSubs_.clear();
  if (!activeMission_) return;
  missionSubs_.push_back(activeMission_->OnTaskProgress.Subscribe([this](int32_t oldValue, int32_t newValue) {
    const MissionTaskData* task = activeMission_ ? activeMission_->CurrentTaskData() : nullptr;
    if (animator_ && task) animator_->ShowProgress(oldValue, newValue, task->TargetValue);
  }));
  missionSubs_.push_back(activeMission_->OnTaskComplete.Subscribe([this](bool last) { OnTaskComplete(last); }));
  missionSubs_.push_back(activeMission_->OnComplete.Subscribe([this] { OnMissionComplete(); }));
  missionSubs_.push_back(activeMission_->OnFail.Subscribe([this] { OnFail(); }));
  second_ = TimeManager::SecondPassedEvent().Subscribe([this] { UpdateTimer(); });
}

void SimpleMissionManager::UpdateTimer() {
  // The mission may be replaced from inside its own timer event: keep it alive until it returns.
  if (const auto mission = activeMission_) mission->UpdateTimer();
}

// Remakes the mission object from the saved record. The caller must have a record with a mission
// type and id, as InitMission checks. A mission whose dialog is not available is treated like one
// that has left the configuration.
void SimpleMissionManager::Resume() {
  const auto record = Record();
  std::shared_ptr<IBaseMission> mission;
  if (config_ && record->missionType == MissionType::Event) {
    const EventMissionData* staged = config_->FindEventMission(record->missionId);
    if (staged && DialogAvailable(EVENT_MISSION_DIALOG_NAME + staged->Name))
      mission = std::make_shared<EventMission>(config_, *staged, record, Context());
  } else if (config_ && record->missionType == MissionType::Default && DialogAvailable(DEFAULT_MISSION_DIALOG_NAME)) {
    if (const DefaultMissionData* repeating = config_->FindDefaultMission(record->missionId))
      mission = std::make_shared<DefaultMission>(config_, *repeating, record, Context());
  }
  if (!mission) {
    // The mission's definition is gone (a new configuration): only the mission's own fields go;
    // the history, the counters and the rewards the player has not collected stay.
    Platform::Log::Warning(kArea, "SimpleMissionManager : activeMission is null: the saved mission " + record->missionId +
                                      " is not in the configuration; a new one starts");
    // activeMission_ must be empty before NewMission runs, because NewMission starts a staged
    // mission it still finds there over again instead of choosing one.
    activeMission_.reset();
    missionSubs_.clear();
    record->ResetMissionData();
    NewMission();
    return;
  }
  // The saved end time stands: the copy's duration only matters at a mission's start. A mission
  // starts with the run's time left, so an end after the run's is a damaged save: it ends with
  // the run.
  if (const auto& entry = Model().Entry) {
    // The run's end is in milliseconds and the mission's in seconds: a run ending at 90500 ms
    // gives 90, so a saved end of 95 becomes 90.
    const double runEnd = static_cast<double>(entry->EndTimestamp / TimeTools::kMsPerSecond);
    if (record->endTime > runEnd) {
      Platform::Log::Error(kArea, "SimpleMissionManager : the saved mission " + record->missionId +
                                      " ends after its run (a damaged save); it ends with the run");
      record->endTime = runEnd;
      Save();
    }
  }
  activeMission_ = std::move(mission);
  if (const MissionTaskData* task = activeMission_->CurrentTaskData())
    Platform::Log::Info(kArea, "SimpleMissionManager : Resume Active Mission : Task : " +
                                   std::string(MissionEventTypeName(task->MissionEventType)) + " = " +
                                   std::to_string(task->TargetValue));
  // Subscribed before RefreshState, so that progress, completion or failure found while the saved
  // results are applied reaches the handlers here.
  Subscribe();
  isResumeMission_ = true;
  // The refresh may replace the mission from inside its own events: keep it alive until it returns.
  const auto resumed = activeMission_;
  resumed->RefreshState();
}

void SimpleMissionManager::NewMission() {
  const auto record = Record();
  // The run's time left goes into the mission's own copy of its definition.
  const double duration =
      static_cast<double>(std::max<int64_t>(0, EndTimestamp() / TimeTools::kMsPerSecond - TimeManager::NowInSeconds()));
  // The order of choice is a staged mission still active (if a skin is set), the best available
  // staged mission, then the best repeating one. The last two work on copies, so the duration set
  // on them stays out of the configuration. If nothing fits, the error is logged and
  // activeMission_ is left as it was.
  std::shared_ptr<IBaseMission> next;
  if (const auto* staged = dynamic_cast<EventMission*>(activeMission_.get()); staged && !Model().skinId.empty()) {
    next = activeMission_;
  } else if (const EventMissionData* best = AvailableEventMission()) {
    EventMissionData copy = *best;
    copy.Duration = duration;
    next = std::make_shared<EventMission>(config_, std::move(copy), record, Context());
  } else if (const DefaultMissionData* repeating =
                 config_ && DialogAvailable(DEFAULT_MISSION_DIALOG_NAME) ? config_->BestDefaultMission() : nullptr) {
    DefaultMissionData copy = *repeating;
    copy.Duration = duration;
    next = std::make_shared<DefaultMission>(config_, std::move(copy), record, Context());
  }
  if (!next || !record) {
    Platform::Log::Error(kArea, "SimpleMissionManager: no next Mission to start");
    return;
  }
  // Both counters go up when a task or mission starts, so they number the current one despite
  // their names. KeepReward later puts these numbers into the reward.
  ++record->numberCompletedTask;
  ++record->numberCompletedMission;
  isNewSession_ = false;
  isNewMission_ = true;
  activeMission_ = std::move(next);
  // The start values and the first task are set before Subscribe, so signals raised during this
  // setup do not reach the handlers.
  activeMission_->InitStartValues();
  activeMission_->InitNewTask(lastMissionEventType_, lastLevelPrice_, 1);
  Subscribe();
  if (animator_) animator_->ShowStartAnimation(Priority::MINOR, false);
  OnStartedNewMetaGameEvent.Invoke(Model().currentEventId);
  Save();
}

void SimpleMissionManager::StopMission() {
  if (!activeMission_) return;
  // A staged mission once stopped is never offered again.
  if (activeMission_->Data().Type == MissionType::Event)
    if (const auto record = Record()) {
      record->completedMissionsIds.push_back(activeMission_->Data().Id);
      record->Notify();
    }
  // The subscriptions go before Drop, so nothing the mission signals while it is dropped can come
  // back as a completion or failure.
  missionSubs_.clear();
  second_ = Platform::Subscription();
  activeMission_->Drop();
  activeMission_.reset();
}

void SimpleMissionManager::OnGameEvent(const GameEvent& gameEvent) {
  const MissionTaskData* task = activeMission_ ? activeMission_->CurrentTaskData() : nullptr;
  if (!task || gameEvent.Type != task->MissionEventType) return;
  Record()->AddGameEvent(gameEvent);
  Platform::Log::Info(kArea, std::string("SimpleMissionManager : GameEvent : ") + MissionEventTypeName(gameEvent.Type) + " = " +
                                 std::to_string(gameEvent.Value));
}

void SimpleMissionManager::OnTaskComplete(bool isLastForMission) {
  const auto record = Record();
  // The local pointer keeps the mission alive: this runs inside the mission's own signal, and
  // NewMission below may replace activeMission_.
  const auto mission = activeMission_;
  if (!record || !mission) return;
  // Negative when the clock was set back: a start at 100 and a present time of 90 give -10. The
  // report is then skipped, but the reward and the next task still follow.
  const double spent = static_cast<double>(TimeManager::NowInSeconds()) - record->startTaskTime;
  if (spent < 0)
    Platform::Log::Error(kArea, "Wrong task time spend date! Possible user time hacked.");
  else
    SendAnalytics(MissionAnalytics::TaskComplete(*record, spent));
  // What follows a last task is left to OnMissionComplete, which keeps the reward of a staged
  // mission itself.
  if (isLastForMission) return;
  if (animator_) animator_->ShowBadgeCompleteAnimation();
  // Runs before the next task is set up, since it reads the finished task's rewards from the
  // record and its kind from the mission.
  KeepReward(*mission);
  // A repeating mission gives way to a staged one at its next task.
  if (mission->Data().Type == MissionType::Default && AvailableEventMission()) {
    NewMission();
    return;
  }
  // NewMission raises this counter itself, so it is raised here just on the path that stays with
  // the same mission.
  ++record->numberCompletedTask;
  StartNextTask(mission->GetNextStage(), Priority::MINOR);
}

void SimpleMissionManager::KeepReward(const IBaseMission& mission) {
  const auto record = Record();
  MissionReward reward{record->numberCompletedTask, record->numberCompletedMission, record->missionType, record->rewards};
  if (reward.Rewards.empty()) Platform::Log::Error(kArea, "SimpleMission rewards is null!");
  // Kept in the record at once: a restart before the reward dialog does not lose it.
  else
    record->AddRewardsToAvailableList(reward);
  // Remembered as the kind to exclude from the next draw, so that two tasks in a row differ where
  // the configuration allows it.
  if (const MissionTaskData* task = mission.CurrentTaskData()) lastMissionEventType_ = task->MissionEventType;
}

void SimpleMissionManager::StartNextTask(int32_t stage, Priority priority) {
  const auto mission = activeMission_;
  if (!mission) return;
  mission->InitNewTask(lastMissionEventType_, lastLevelPrice_, stage);
  if (animator_) animator_->ShowStartAnimation(priority, false);
  Save();
}

void SimpleMissionManager::OnMissionComplete() {
  const auto record = Record();
  const auto mission = activeMission_;
  if (!record || !mission) return;
  if (const MissionTaskData* task = mission->CurrentTaskData())
    Platform::Log::Info(kArea, std::string("SimpleMissionManager : mission Complete : Task : ") +
                                   MissionEventTypeName(task->MissionEventType) + " = " + std::to_string(task->TargetValue));
  const bool staged = mission->Data().Type == MissionType::Event;
  if (staged) {
    if (animator_) animator_->ShowBadgeCompleteAnimation();
    KeepReward(*mission);
  }
  SendAnalytics(MissionAnalytics::MissionComplete(*record, std::max<int64_t>(0, mission->GetTimeSpend())));
  // A repeating mission gives way as soon as a staged one is available, even with repeats left;
  // otherwise the mission goes on until its repeats run out.
  if ((!staged && AvailableEventMission()) || !mission->CheckRepeatAvailable()) {
    // The last entry is the reward KeepReward has just added. Its pair of numbers lets
    // NextRewardDialogName recognise it later, when older rewards have been collected.
    if (staged && !record->availableRewards.empty())
      completedMissionReward_ = std::make_pair(record->availableRewards.back().IdTask, record->availableRewards.back().MissionId);
    // StopMission has to come first: it puts a staged mission's id into the completed list, which
    // keeps NewMission from choosing the same mission again.
    StopMission();
    NewMission();
    return;
  }
  ++record->numberCompletedTask;
  ++record->numberCompletedMission;
  const int32_t stage = mission->GetNextStage();
  mission->OnRepeat(stage);
  StartNextTask(stage, Priority::MAJOR);
}

void SimpleMissionManager::OnFail() {
  const auto mission = activeMission_;
  if (!mission) return;
  // A failed task keeps no reward, but its kind is still excluded from the next draw. StopMission
  // below also closes a failed staged mission for good.
  if (const MissionTaskData* task = mission->CurrentTaskData()) {
    lastMissionEventType_ = task->MissionEventType;
    Platform::Log::Info(kArea, std::string("SimpleMissionManager : mission Fail : Task : ") +
                                   MissionEventTypeName(task->MissionEventType) + " = " + std::to_string(task->TargetValue));
  }
  if (animator_) animator_->ShowFailAnimation();
  StopMission();
  NewMission();
}

std::shared_ptr<IBaseDialogMediator> SimpleMissionManager::GetMediator(bool autoOpenOnStartMission,
                                                                       std::function<void()> onShown) {
  if (!activeMission_) return nullptr;
  if (activeMission_->Data().Type == MissionType::None) {
    Platform::Log::Error(kArea, "MissionType is NONE.");
    return nullptr;
  }
  if (const auto staged = std::dynamic_pointer_cast<EventMission>(activeMission_)) {
    EventMissionDialogData data = EventMissionDialogData::Of(staged, config_, autoOpenOnStartMission, true);
    data.view = ViewConfig();
    // The callback owns copies of the function and the event's name, so it does not need this
    // manager when the player presses play.
    if (services_.showLevelStart)
      data.play = [show = services_.showLevelStart, from = std::string(LiveOpsEventTypeName(EventType()))] { show(from); };
    return std::make_shared<EventMissionDialogMediator>(std::move(data), std::move(onShown));
  }
  DefaultMissionDialogData data;
  data.mission = activeMission_;
  data.config = config_;
  data.view = ViewConfig();
  data.autoOpenOnStartMission = autoOpenOnStartMission;
  return std::make_shared<DefaultMissionDialogMediator>(std::move(data), std::move(onShown));
}

std::string SimpleMissionManager::NextRewardDialogName() const {
  const auto record = Record();
  if (!record || record->availableRewards.empty() || !completedMissionReward_) return MissionRewardManager::kDialogName;
  const MissionReward& oldest = record->availableRewards.front();
  // The completion dialog is for the final reward of a staged mission, and only once it is the
  // oldest. With rewards of tasks 4 and 5 waiting and task 5 the final one, the first dialog is
  // the plain one and the second the completion one.
  return oldest.MissionType == MissionType::Event && *completedMissionReward_ == std::make_pair(oldest.IdTask, oldest.MissionId)
             ? MissionRewardManager::kCompleteDialogName
             : MissionRewardManager::kDialogName;
}

bool SimpleMissionManager::ShowRewardDialog(std::function<void()> closed) {
  const auto record = Record();
  if (!record || record->availableRewards.empty() || rewardMediator_) return false;
  // The game's granters are complete only once start-up is: taken when the dialog is made.
  const RewardServices& rewards = services_.rewards.ledger.get() ? services_.rewards : RewardServices::Default();
  // Read before the reset below, because NextRewardDialogName depends on completedMissionReward_.
  const bool complete = NextRewardDialogName() == MissionRewardManager::kCompleteDialogName;
  if (complete) completedMissionReward_.reset();
  auto granter = std::make_shared<MissionRewardManager>(
      rewards, record, [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); }, complete);
  // Into the dialogs' queue at once, so it comes before the mission dialog its presenter opens next.
  rewardMediator_ =
      std::make_shared<ChestRewardDialogMediator>(granter, std::string("Missions"), 0, false, std::nullopt, std::nullopt);
  rewardMediator_->ShowDialog();
  BaseDialog* dialog = rewardMediator_->GetDialog();
  // A mediator that stayed set would make each later call return false, so it is dropped to allow
  // another try. closed is not called on this path.
  if (!dialog) {
    rewardMediator_.reset();
    return false;
  }
  std::weak_ptr<bool> alive = alive_;
  // The dialog may outlive the manager, so rewardMediator_ is touched only while alive_ still
  // exists; the record is held by its own shared pointer. closed runs last, when rewardMediator_
  // is already empty, so it can open the dialog for the next waiting reward.
  dialog->onDestroyed.Add([this, alive, record, closed = std::move(closed)] {
    record->ClearEmptyRewardsFromAvailableList();
    if (!alive.expired()) rewardMediator_.reset();
    if (closed) closed();
  });
  return true;
}

std::vector<Corvanta::Notifications::PushNotificationData> SimpleMissionManager::GetPushesForTimeInterval(int64_t eventStart,
                                                                                                          int64_t eventEnd) {
  if (!IsRequirementsPassed()) return {};
  const std::string name = LiveOpsEventTypeName(EventType());
  std::vector<Corvanta::Notifications::PushNotificationData> out{
      Corvanta::Notifications::PushNotificationData(name + "Start", eventStart)};
  const auto record = Record();
  // The counter goes up as tasks start, so the reminder before the end is for players who have
  // reached their fourth task. The start notice does not depend on the record.
  if (record && record->numberCompletedTask >= 4) out.emplace_back(name + "End", eventEnd - kEndReminderBeforeMs);
  return out;
}

namespace {
const LiveOpsEventRegistration kMissions("SimpleMission",
                                         [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                           MissionServices s = context.Services<MissionServices>();
                                           // Services that bring their own profile source keep it;
                                           // the context's source just fills the gap.
                                           if (!s.profile) s.profile = context.profile;
                                           return std::make_shared<SimpleMissionManager>(std::move(s));
                                         });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SimpleMissionManager)

/*
 * Runs missions over a shared record and announces what happens through events and analytics.
 * InitStartValues opens a mission, then InitNewTask picks a task with its rewards and ends in
 * StartedTask. From then on RefreshState feeds the waiting level results through Apply, completes
 * a full task and checks the clock. The mission classes differ in where tasks come from and in
 * what finishing one means; starting the next task is left to the listeners of the events. Changes
 * go to the record first and are followed by Notify.
 */
#include "events/missions/Missions.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kMissionsArea = "Missions";
using Corvanta::Analytics::HACustomEvent;

// One key per reward type, its count (a later reward of a type overwrites an earlier one).
void AddRewards(HACustomEvent& e, const std::vector<RewardData>& rewards) {
  for (const auto& r : rewards) e.AddParams(std::string(RewardTypeName(r.RewardType)), r.Count);
}
}  // namespace

namespace MissionAnalytics {
// In these events "missionId" and "taskId" are the player's running counters, not the definition's
// Id or the task's index in its table.
HACustomEvent MissionStart(const UserSimpleMissionData& record) {
  HACustomEvent e("missionStart");
  e.AddParams("taskId", record.numberCompletedTask);
  e.AddParams("missionId", record.numberCompletedMission);
  e.AddParams("type", MissionTypeName(record.missionType));
  return e;
}

HACustomEvent TaskStart(const UserSimpleMissionData& record, const MissionTaskData& task) {
  HACustomEvent e("missionTaskStart");
  e.AddParams("missionId", record.numberCompletedMission);
  e.AddParams("taskId", record.numberCompletedTask);
  e.AddParams("type", MissionTypeName(record.missionType));
  nlohmann::ordered_json target = nlohmann::ordered_json::object();
  // The target is an object with a single key, the event type's name, and the amount as its value,
  // such as 10.
  target[MissionEventTypeName(task.MissionEventType)] = task.TargetValue;
  e.AddParams("target", Corvanta::Analytics::AnalyticsJson::Of(std::move(target)));
  AddRewards(e, record.rewards);
  return e;
}

// Reads the counters and rewards from the record, so build it before InitNewTask replaces the
// rewards with those of the next task.
HACustomEvent TaskComplete(const UserSimpleMissionData& record, double seconds) {
  HACustomEvent e("missionTaskComplete");
  e.AddParams("taskId", record.numberCompletedTask);
  e.AddParams("missionId", record.numberCompletedMission);
  e.AddParams("type", MissionTypeName(record.missionType));
  e.AddParams("time", seconds);
  AddRewards(e, record.rewards);
  return e;
}

HACustomEvent MissionComplete(const UserSimpleMissionData& record, int64_t seconds) {
  HACustomEvent e("missionComplete");
  e.AddParams("taskId", record.numberCompletedTask);
  e.AddParams("missionId", record.numberCompletedMission);
  e.AddParams("type", MissionTypeName(record.missionType));
  e.AddParams("time", seconds);
  return e;
}

// Takes its ids from the reward and not from the record, which may have moved on to another task
// by the time the reward is granted.
HACustomEvent TaskReward(const MissionReward& reward, const std::vector<RewardData>& granted) {
  HACustomEvent e("missionTaskReward");
  e.AddParams("missionId", reward.MissionId);
  e.AddParams("taskId", reward.IdTask);
  e.AddParams("type", MissionTypeName(reward.MissionType));
  AddRewards(e, granted);
  return e;
}
}  // namespace MissionAnalytics

// The record must not be null, as it is used without a check throughout. The configuration may be:
// CurrentTaskData then gives null and the mission has no task.
BaseMission::BaseMission(std::shared_ptr<const MissionsConfig> config, DefaultMissionData data,
                         std::shared_ptr<UserSimpleMissionData> record, MissionContext context)
    : config_(std::move(config)), data_(std::move(data)), record_(std::move(record)), context_(std::move(context)) {}

Platform::RandomGenerator& BaseMission::Random() const { return context_.random ? *context_.random : Platform::Random::Global(); }

// The callback is optional; without one the event is dropped.
void BaseMission::Send(const HACustomEvent& event) const {
  if (context_.send) context_.send(event);
}

// Sets up the mission but no task, so InitNewTask has to follow. The end is fixed here once: a
// start at 1000 with a Duration of 600 ends at 1600, and new tasks or repeats do not move it.
void BaseMission::InitStartValues() {
  isComplete_ = false;
  auto& r = *record_;
  r.startStageIndex = 1;
  r.repeats = 1;
  r.missionId = data_.Id;
  r.missionName = data_.Name;
  r.missionType = data_.Type;
  r.startTime = static_cast<double>(TimeManager::NowInSeconds());
  r.endTime = r.startTime + data_.Duration;
  r.Notify();
  Platform::Log::Info(kMissionsArea, data_.Name + " : mission Start : " + data_.Name + ", id = " + data_.Id);
  Send(MissionAnalytics::MissionStart(r));
}

// Comes last in InitNewTask because the analytics event reads the task index and rewards from the
// record. Without a current task the start time is still stored, but no event is sent.
void BaseMission::StartedTask() {
  record_->startTaskTime = static_cast<double>(TimeManager::NowInSeconds());
  record_->Notify();
  if (const MissionTaskData* task = CurrentTaskData()) Send(MissionAnalytics::TaskStart(*record_, *task));
}

void BaseMission::Apply(const GameEvent& gameEvent) {
  const MissionTaskData* task = CurrentTaskData();
  if (!task || gameEvent.Type != task->MissionEventType) return;
  const int32_t old = record_->taskValue;
  // Adds in 64 bits so that a large result cannot overflow before the clamp. With 8 counted, a
  // result of 5 and a target of 10, the value becomes 10; a negative result stops at 0. The inner
  // max keeps the upper bound from falling below the lower one, which std::clamp requires.
  record_->taskValue =
      static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(old) + gameEvent.Value, 0, std::max(0, task->TargetValue)));
  record_->Notify();
  OnTaskProgress(old, record_->taskValue);
  Platform::Log::Info(kMissionsArea, data_.Name + " : Update Progress: " + std::to_string(old) + " => " +
                                         std::to_string(record_->taskValue) + " / " + std::to_string(task->TargetValue));
}

void BaseMission::RefreshState() {
  // The current time in seconds is far larger than any usual time left, so storing it makes the
  // UpdateTimer call below report the time again even if it has not changed.
  lastTimerValue_ = TimeManager::NowInSeconds();
  for (const GameEvent& e : record_->TakePendingGameEvents()) Apply(e);
  // Runs after all waiting results are counted and before the timer check, so results that fill
  // the task complete it even when the time has just run out. One refresh completes at most one
  // task.
  if (const MissionTaskData* task = CurrentTaskData(); task && record_->taskValue >= task->TargetValue) {
    Platform::Log::Info(kMissionsArea, data_.Name + " : Task Complete! " + MissionEventTypeName(task->MissionEventType) + " = " +
                                           std::to_string(record_->taskValue) + " / " + std::to_string(task->TargetValue));
    CompleteTask(false);
  }
  UpdateTimer();
}

// An end time of 0 or less means no time limit. With an end of 1600, the call at 1600 still
// reports 0 seconds left and the one at 1601 fails the mission. Nothing here marks the failure, so
// OnFail fires on each call until the record's endTime changes.
void BaseMission::UpdateTimer() {
  const double end = record_->endTime;
  if (end <= 0) return;
  const int64_t now = TimeManager::NowInSeconds();
  if (end < static_cast<double>(now)) {
    OnFail();
    return;
  }
  const int64_t remaining = static_cast<int64_t>(end) - now;
  // Several calls within one second report once, since the remaining time has to drop below the
  // last reported value.
  if (remaining < lastTimerValue_) {
    lastTimerValue_ = remaining;
    OnTimerUpdate(remaining);
  }
}

// Gives 0 both when the time is up and when the mission has no end time.
int64_t BaseMission::GetTimer() const {
  return std::max<int64_t>(0, static_cast<int64_t>(record_->endTime) - TimeManager::NowInSeconds());
}
int64_t BaseMission::GetTimeSpend() const { return TimeManager::NowInSeconds() - static_cast<int64_t>(record_->startTime); }
int64_t BaseMission::GetTaskTimeSpend() const {
  return TimeManager::NowInSeconds() - static_cast<int64_t>(record_->startTaskTime);
}

bool BaseMission::IsFullAfterFilling() const {
  const MissionTaskData* task = CurrentTaskData();
  if (!task) return false;
  int64_t value = record_->taskValue;
  for (const auto& e : record_->pendingGameEvents) value += e.Value;
  return std::clamp<int64_t>(value, 0, task->TargetValue) >= task->TargetValue;
}

// InitStartValues sets repeats to 1 for the first run, so the amount counts all runs: with
// RepeatAmount 3, repeats goes 1, 2, 3 and then no further run is allowed. The time check also
// refuses when the clock has been set back before the start.
bool BaseMission::CheckRepeatAvailable() const {
  if (GetTimeSpend() <= 0) return false;
  return data_.RepeatAmount < 1 || record_->repeats < data_.RepeatAmount;
}

// Leaves the start and end times alone, so a repeated run goes on within the same time limit.
void BaseMission::OnRepeat(int32_t) {
  isComplete_ = false;
  ++record_->repeats;
  record_->Notify();
}

// Despite its name, the counter is used as the number of the current task, starting at 1. With 5
// tutorial tasks, 1 to 5 are the tutorial's and 6 is the first drawn one.
bool DefaultMission::InTutorial() const {
  return config_ && record_->numberCompletedTask <= config_->tutorialMissionTaskConfig.GetTaskAmount();
}

const MissionTaskData* DefaultMission::CurrentTaskData() const {
  if (!config_) return nullptr;
  // The same taskIndex points into either table. Once the counter passes the tutorial's last task,
  // the stored index is meaningless until InitNewTask sets a new one.
  const auto& tasks = InTutorial() ? config_->tutorialMissionTaskConfig : config_->defaultMissionTaskConfig;
  return tasks.GetTask(record_->taskIndex);
}

void DefaultMission::InitNewTask(MissionEventType excludeEventType, int32_t lastLevelPrice, int32_t stageIndex) {
  auto& r = *record_;
  r.ResetTaskData();
  // Raised before the draw, so the draw sees the new task's own number within the day. Tutorial
  // tasks count too, though they are not drawn by it.
  ++r.todayTaskNumber;
  r.stageIndex = stageIndex;
  std::vector<RewardData> rewards;
  if (config_ && !InTutorial()) {
    const auto& tasks = config_->defaultMissionTaskConfig;
    const auto drawn = tasks.GetTaskByDay(excludeEventType, r.todayTaskNumber, Random());
    // When nothing can be drawn, the index falls back to 0 and the task carries no rewards.
    r.taskIndex = drawn ? drawn->taskIndex : 0;
    if (drawn) rewards = tasks.GetRewards(MAX_NUMBER_OF_REWARD_IN_ONE_TIME, drawn->rewardValue, lastLevelPrice, Random());
  } else if (config_) {
    const int32_t t = config_->tutorialMissionTaskConfig.GetTaskAmount();
    // Turns the task number into a table position: number 1 gives step 0, and number 5 of 5 gives
    // step 4. The clamp keeps a counter of 0 at the first step.
    const int32_t step = std::clamp(r.numberCompletedTask - 1, 0, std::max(0, t - 1));
    r.taskIndex = step;
    rewards = config_->tutorialMissionTaskConfig.GetTutorialRewards(step, lastLevelPrice);
  }
  // Assigned in every case, so rewards of the previous task never carry over, even without a
  // configuration.
  r.rewards = std::move(rewards);
  r.Notify();
  lastTimerValue_ = TimeManager::NowInSeconds();
  if (const MissionTaskData* task = CurrentTaskData())
    Platform::Log::Info(kMissionsArea, data_.Name + " : mission Start Task : " + MissionEventTypeName(task->MissionEventType) +
                                           " = " + std::to_string(task->TargetValue));
  StartedTask();
}

// The base receives a copy of the definition before eventData_ takes the original by move; bases
// are initialized before members, so the order holds.
EventMission::EventMission(std::shared_ptr<const MissionsConfig> config, EventMissionData data,
                           std::shared_ptr<UserSimpleMissionData> record, MissionContext context)
    : BaseMission(std::move(config), data, std::move(record), std::move(context)), eventData_(std::move(data)) {}

const MissionTaskData* EventMission::CurrentTaskData() const {
  return config_ ? config_->eventMissionTaskConfig.GetTask(record_->taskIndex) : nullptr;
}

void EventMission::InitNewTask(MissionEventType excludeEventType, int32_t lastLevelPrice, int32_t stageIndex) {
  auto& r = *record_;
  r.ResetTaskData();
  r.stageIndex = stageIndex;
  std::vector<RewardData> rewards;
  if (config_) {
    const auto& tasks = config_->eventMissionTaskConfig;
    // The draw looks up the stage by the record's missionName, so InitStartValues must have run
    // before the first task.
    const auto drawn =
        tasks.GetTaskByStage(excludeEventType, r.missionName, stageIndex, config_->eventMissionStagesConfig, Random());
    r.taskIndex = drawn ? drawn->taskIndex : 0;
    if (drawn) rewards = tasks.GetRewards(MAX_NUMBER_OF_REWARD_IN_ONE_TIME, drawn->rewardValue, lastLevelPrice, Random());
  }
  r.rewards = std::move(rewards);
  r.Notify();
  lastTimerValue_ = TimeManager::NowInSeconds();
  if (const MissionTaskData* task = CurrentTaskData())
    Platform::Log::Info(kMissionsArea, data_.Name + " : mission Start : Task : " + MissionEventTypeName(task->MissionEventType) +
                                           " = " + std::to_string(task->TargetValue));
  StartedTask();
}

// With 3 stages, 1 leads to 2, 2 to 3, and 3 back to 1. A mission without stages stays at 1.
int32_t EventMission::GetNextStage() const { return record_->stageIndex >= StageCount() ? 1 : record_->stageIndex + 1; }

void EventMission::OnRepeat(int32_t startStageIndex) {
  BaseMission::OnRepeat(startStageIndex);
  // StageProgress subtracts this from the current stage, so a run begun at stage 2 that has
  // reached 4 shows 2 finished stages.
  record_->startStageIndex = startStageIndex;
  record_->Notify();
  Send(MissionAnalytics::MissionStart(*record_));
}

// A fraction, not a number out of 100: 3 of 12 gives 0.25. A missing task or a target of 0 gives 0
// and avoids the division.
float EventMission::GetTaskCompletePercent() const {
  const MissionTaskData* task = CurrentTaskData();
  if (!task || task->TargetValue <= 0) return 0.f;
  return static_cast<float>(record_->taskValue) / static_cast<float>(task->TargetValue);
}

// Ignores its argument and judges by the stage. The stage is read before any listener runs, since
// a listener may start the next task and change it; the early return keeps that new stage from
// being tested.
void EventMission::CompleteTask(bool) {
  if (record_->stageIndex < StageCount()) {
    OnTaskComplete(false);
    return;
  }
  OnTaskComplete(true);
  // Set between the two events: listeners of OnTaskComplete still see the mission as unfinished,
  // those of OnComplete see it complete.
  isComplete_ = true;
  OnComplete();
}

}  // namespace Tillbrook::Game

#pragma once
// A mission runs the tasks of the missions event over its record (data/ProfileSubRecords.h): the
// mission object keeps nothing lasting of its own, so the manager can rebuild it from the record at
// any time. A repeating mission (DefaultMission) runs task after task at stage 1 until its time runs
// out: its first tasks in a player's life are the tutorial's, in their order; later ones are drawn
// by their order within the UTC day. Level results are counted toward the current task when the
// mission refreshes its state (results of another kind are dropped); surplus beyond the target is
// lost. The timer fails the mission in the first second after its end. A staged mission
// (EventMission) runs one task per stage, the task drawn by the stage's difficulty; after its last
// stage it completes, and may run again from stage 1 as often as its definition allows.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "events/missions/MissionsConfig.h"
#include "platform/engine/Event.h"

namespace Platform {
class RandomGenerator;
}
namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

// What a mission needs besides its configuration and record.
struct MissionContext {
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
};

class IBaseMission {
 public:
  virtual ~IBaseMission() = default;
  virtual const DefaultMissionData& Data() const = 0;
  virtual UserSimpleMissionData& UserData() const = 0;
  virtual const MissionTaskData* CurrentTaskData() const = 0;
  virtual bool IsComplete() const = 0;
  virtual void InitStartValues() = 0;
  virtual void InitNewTask(MissionEventType excludeEventType, int32_t lastLevelPrice, int32_t stageIndex) = 0;
  virtual void RefreshState() = 0;
  virtual void UpdateTimer() = 0;
  virtual int32_t GetNextStage() const = 0;
  // Seconds.
  virtual int64_t GetTimer() const = 0;
  virtual int64_t GetTimeSpend() const = 0;
  virtual int64_t GetTaskTimeSpend() const = 0;
  virtual void Drop() = 0;
  // The task would be full once the pending results are counted.
  virtual bool IsFullAfterFilling() const = 0;
  // Whether a completed mission may run again: some time has passed and its runs are not used up
  // (a RepeatAmount below 1 repeats without end).
  virtual bool CheckRepeatAvailable() const = 0;
  virtual void OnRepeat(int32_t startStageIndex) = 0;

  Platform::Event<int32_t, int32_t> OnTaskProgress;  // old, new
  Platform::Event<bool> OnTaskComplete;              // the mission's last task
  Platform::Event<> OnComplete;
  Platform::Event<> OnFail;
  Platform::Event<int64_t> OnTimerUpdate;  // seconds left
};

class BaseMission : public IBaseMission {
 public:
  static constexpr int32_t MAX_NUMBER_OF_REWARD_IN_ONE_TIME = MissionsConfig::MAX_NUMBER_OF_REWARD_IN_ONE_TIME;

  // `data` is the mission's own copy of its definition.
  BaseMission(std::shared_ptr<const MissionsConfig> config, DefaultMissionData data,
              std::shared_ptr<UserSimpleMissionData> record, MissionContext context);

  const DefaultMissionData& Data() const override { return data_; }
  UserSimpleMissionData& UserData() const override { return *record_; }
  bool IsComplete() const override { return isComplete_; }
  void InitStartValues() override;
  void RefreshState() override;
  void UpdateTimer() override;
  int64_t GetTimer() const override;
  int64_t GetTimeSpend() const override;
  int64_t GetTaskTimeSpend() const override;
  void Drop() override { record_->ResetMissionData(); }
  bool IsFullAfterFilling() const override;
  bool CheckRepeatAvailable() const override;
  void OnRepeat(int32_t startStageIndex) override;
  // Counts one level result toward the current task (a result of another kind is dropped).
  void Apply(const GameEvent& gameEvent);

 protected:
  virtual void CompleteTask(bool isLastForMission) { OnTaskComplete(isLastForMission); }
  // The tail of every task start: its start time and its analytics event.
  void StartedTask();
  Platform::RandomGenerator& Random() const;
  void Send(const Corvanta::Analytics::HACustomEvent& event) const;

  std::shared_ptr<const MissionsConfig> config_;
  DefaultMissionData data_;
  std::shared_ptr<UserSimpleMissionData> record_;
  MissionContext context_;
  bool isComplete_ = false;
  int64_t lastTimerValue_ = 0;
};

class DefaultMission : public BaseMission {
 public:
  using BaseMission::BaseMission;
  // The tutorial's task while the player's overall task number is within it, else the drawn one.
  const MissionTaskData* CurrentTaskData() const override;
  void InitNewTask(MissionEventType excludeEventType, int32_t lastLevelPrice, int32_t stageIndex) override;
  int32_t GetNextStage() const override { return 1; }

 private:
  bool InTutorial() const;
};

class EventMission : public BaseMission {
 public:
  EventMission(std::shared_ptr<const MissionsConfig> config, EventMissionData data, std::shared_ptr<UserSimpleMissionData> record,
               MissionContext context);
  const EventMissionData& EventData() const { return eventData_; }
  const MissionTaskData* CurrentTaskData() const override;
  void InitNewTask(MissionEventType excludeEventType, int32_t lastLevelPrice, int32_t stageIndex) override;
  // The stage after the current one; 1 after the last.
  int32_t GetNextStage() const override;
  void OnRepeat(int32_t startStageIndex) override;
  int32_t StageCount() const { return static_cast<int32_t>(eventData_.Stages.size()); }
  // The stages finished in the current run.
  int32_t StageProgress() const { return record_->stageIndex - record_->startStageIndex; }
  float GetTaskCompletePercent() const;

 protected:
  // The last stage's task completes the mission.
  void CompleteTask(bool isLastForMission) override;

 private:
  EventMissionData eventData_;
};

// The analytics events of the missions ("missionStart", "missionTaskStart", ...).
namespace MissionAnalytics {
Corvanta::Analytics::HACustomEvent MissionStart(const UserSimpleMissionData& record);
Corvanta::Analytics::HACustomEvent TaskStart(const UserSimpleMissionData& record, const MissionTaskData& task);
Corvanta::Analytics::HACustomEvent TaskComplete(const UserSimpleMissionData& record, double seconds);
Corvanta::Analytics::HACustomEvent MissionComplete(const UserSimpleMissionData& record, int64_t seconds);
Corvanta::Analytics::HACustomEvent TaskReward(const MissionReward& reward, const std::vector<RewardData>& granted);
}  // namespace MissionAnalytics

}  // namespace Tillbrook::Game

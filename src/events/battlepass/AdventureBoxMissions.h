#pragma once
// The battle pass's three mission slots. Each slot always holds one task drawn from the missions
// configuration (collect 30 hearts, win 3 levels, ...) at the difficulty its finished missions
// reached; a task counts the game events of the rounds through a tracker of the live-ops module
// (liveops/GameEventTrackers.h) and, at its target, waits completed in its slot until it is claimed.
// A claim adds the slot's points to the run and draws the slot's next task one step harder. Once a
// day, at the time of day the run ends, the missions expire: the completed ones are claimed, the
// others dropped, and three new tasks start at the first step.
//
// Drawing a task for a slot: the kinds listed for the slot's difficulty and allowed in the slot, that
// repeat none of the last three kinds started (and no winning kind after a winning kind), and whose
// event, for an event's currency, runs beyond the current mission day. When the rules leave no kind,
// the slot still gets a task: first the repetition rule is relaxed, then any kind the slot allows
// whose event rules pass, then any kind at any difficulty the slot allows; only a configuration
// with no kind a slot can track leaves it empty (logged; such a configuration is refused).
//
// Every change of the slots, the progress and the points is saved at once through the manager.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/AdventureBoxData.h"
#include "events/battlepass/AdventureBoxConfigs.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Event.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class AdventureBoxAnalytics;
class AdventureBoxManager;
class GameEventTrackerBase;

// One running task: its record and the tracker that counts it (owned by the live-ops module's slot).
class Mission {
 public:
  Mission(GameEventTrackerBase* tracker, MissionData data);
  ~Mission();
  Mission(const Mission&) = delete;
  Mission& operator=(const Mission&) = delete;

  Platform::Event<Mission&> MissionCompleteEvent;
  Platform::Event<Mission&> MissionProgressEvent;

  const MissionData& Data() const { return data_; }
  int32_t CurrentProgress() const { return data_.currentProgress; }
  // Sets the tracker's amount (which may complete it), then the record.
  void SetCurrentProgress(int32_t progress);
  int32_t TargetProgress() const;
  float CurrentProgressNormalized() const;
  bool CompleteProcessed() const { return data_.completeProcessed; }
  void SetCompleteProcessed(bool processed);
  bool IsCompleted() const { return data_.IsCompleted(); }
  // A completed task listens no more.
  void StartTracking();
  void StopTracking();
  // Stops tracking and lets go of the tracker (the slot's new task takes the slot's tracker). The
  // owner calls it while the tracker lives; the destructor never touches the tracker.
  void Destroy();
  bool HasTracker() const { return tracker_ != nullptr; }

 private:
  void OnProgress(int32_t amount);

  GameEventTrackerBase* tracker_ = nullptr;
  MissionData data_;
  Platform::Subscription completed_, progress_;
};

struct MissionProgressData {
  int32_t lastProgress = 0;
  MissionData missionData;
};

class MissionsModel {
 public:
  static constexpr int32_t MISSIONS_SLOT_COUNT = MissionsData::kSlots;

  std::vector<Mission*> Missions() const;
  Mission* TryGetMission(int32_t slot) const;
  void OnMissionStart(std::unique_ptr<Mission> mission);
  // Takes the slot's mission out (none when empty).
  std::unique_ptr<Mission> TakeMission(int32_t slot);
  void OnMissionProgressShowed(int32_t slot, int32_t progress) { lastShowedProgress_[slot] = progress; }
  int32_t GetLastShowedProgress(int32_t slot) const;
  const std::map<int32_t, int32_t>& GetLastShowedProgress() const { return lastShowedProgress_; }
  // The running missions whose progress moved since the badge last showed it, by slot.
  std::vector<MissionProgressData> GetMissionProgressDatas() const;
  void OnMissionsProgressShowed();
  bool IsAnyMissionReadyToClaim() const;
  std::vector<Mission*> MissionsReadyToClaim() const;

  bool IsAvailableMissionsToIntroduce = false;

 private:
  std::map<int32_t, std::unique_ptr<Mission>> currentMissions_;
  std::map<int32_t, int32_t> lastShowedProgress_{{0, 0}, {1, 0}, {2, 0}};
};

class MissionsController {
 public:
  static constexpr int32_t MAX_MISSIONS_COUNT = MissionsData::kSlots;

  MissionsController(AdventureBoxAnalytics& analytics, AdventureBoxManager& manager);
  ~MissionsController();

  // Takes the configurations (once, when the manager builds its parts).
  void Init();
  // Expired: reset; saved missions: resumed; none: started. Saved.
  void RefreshMissions();
  // The daily expiry (false) or a new run (true): claims what is completed, then three new tasks.
  void ResetMissions(bool fullReset);
  // Claims every completed task (points added, next tasks started); false when none was.
  bool TryClaimRewards();
  void StartNextMissionInSlot(int32_t slot);
  // Only while the battle pass runs.
  void StartMissionByGameEventType(GameEventType type, int32_t slot);
  void SetProgressOfMissionInSlot(int32_t slot, float fraction);
  void AddPoints(int32_t points);
  int32_t GetCurrentExperience() const;
  int32_t TotalMissionsCompleted() const;
  // The rewards of the completed tasks not claimed yet.
  int32_t PendingPoints() const;
  // By slot: each running task's record, an empty one where a slot has none.
  std::vector<MissionData> GetMissionsData() const;
  MissionsModel& Model() { return model_; }
  const MissionsModel& Model() const { return model_; }
  bool IsConfigured() const { return missions_ && difficulty_; }
  void SetExpireTime();

  Platform::Event<Mission&> MissionStartEvent;
  Platform::Event<const MissionData&> MissionProgressEvent;
  Platform::Event<int32_t> MissionRewardClaimedEvent;
  Platform::Event<Mission&> MissionCompleteEvent;
  Platform::Event<> MissionIsExpired;

  // --- the drawing rules (public for their tests) ---
  bool PassesRepetitionTest(GameEventType type) const;
  bool PassesEventEndTest(GameEventType type) const;
  // The event of a currency kind (None for every other kind).
  static LiveOpsEventType PairedEvent(GameEventType type);

 private:
  MissionsData* Record() const;
  Platform::RandomGenerator& Random() const;
  void ResumeMissions();
  void StartMissionsInEmptySlots();
  void StopMissionInSlot(int32_t slot, bool countFinished);
  std::unique_ptr<Mission> CreateMission(int32_t slot, std::optional<GameEventType> wanted = std::nullopt);
  std::unique_ptr<Mission> CreateMissionByConfig(const AdventureBox::MissionConfig& config, TaskDifficulty difficulty,
                                                 int32_t slot);
  std::unique_ptr<Mission> CreateMissionByMissionData(const MissionData& data);
  void StartMission(std::unique_ptr<Mission> mission, bool isResuming);
  void OnMissionComplete(Mission& mission);
  void OnMissionProgress(Mission& mission);

  AdventureBoxAnalytics& analytics_;
  AdventureBoxManager& manager_;
  MissionsModel model_;
  std::shared_ptr<AdventureBox::MissionsConfig> missions_;
  std::shared_ptr<const AdventureBox::DifficultyConfig> difficulty_;
  std::map<int32_t, std::vector<Platform::Subscription>> slotSubscriptions_;
};

}  // namespace Tillbrook::Game

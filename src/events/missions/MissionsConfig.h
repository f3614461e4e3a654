#pragma once
// The missions event's configuration: the repeating missions, the tasks the tutorial steps run in a
// fixed order, and the tasks later drawn by the task's order within the day; the staged missions,
// their stage table and the tasks drawn by a stage's difficulty. A task counts one kind
// of level result to a target; its rewards are drawn from a reward pack against a budget, coin
// rewards scaled to the price of the player's last level. The view part names the texts of each
// kind of task.
//
// The draws take the random source they are handed (the game's global one in play, a seeded one in
// tests). A draw that finds no task of the wanted difficulty other than the excluded kind falls
// back (logged) to any task of that difficulty, then to any task; only an empty task list finds none.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

const char* MissionEventTypeName(MissionEventType type);
// The kind named by a round's report ("LevelComplete"); None for an unknown name.
MissionEventType MissionEventTypeFromName(std::string_view name);
const char* MissionTypeName(MissionType type);

struct MissionTaskData {
  TaskDifficulty Difficulty = TaskDifficulty::Easy;
  ::Tillbrook::Game::MissionEventType MissionEventType = ::Tillbrook::Game::MissionEventType::LevelComplete;
  int32_t TargetValue = 1;
  template <class V>
  void Fields(V& v) {
    TB_F(Difficulty);
    TB_F(MissionEventType);
    TB_F(TargetValue);
  }
};

struct TaskDifficultyData {
  TaskDifficulty Difficulty = TaskDifficulty::Easy;
  int32_t RewardValue = 0;
  template <class V>
  void Fields(V& v) {
    TB_F(Difficulty);
    TB_F(RewardValue);
  }
};

struct MissionRewardsPack {
  int32_t RewardValue = 1;
  std::vector<RewardData> Rewards;
  template <class V>
  void Fields(V& v) {
    TB_F(RewardValue);
    TB_F(Rewards);
  }
};

// One mission definition. The configuration's copy is never changed: a running mission works on a
// copy that carries its own Duration.
struct DefaultMissionData {
  std::string Name;
  int32_t Priority = 0;
  MissionType Type = MissionType::Default;
  int32_t RepeatAmount = 0;
  double Duration = 0;  // seconds
  std::string Id;
  std::string TitleLocKey;
  std::string DescriptionLocKey;
  template <class V>
  void Fields(V& v) {
    TB_F(Name);
    TB_F(Priority);
    TB_F(Type);
    TB_F(RepeatAmount);
    TB_F(Duration);
    TB_F(Id);
    TB_F(TitleLocKey);
    TB_F(DescriptionLocKey);
  }
};

// A staged mission's stage: the difficulty of the task drawn for it.
struct MissionStageData {
  std::string missionName;
  int32_t stageId = 1;
  TaskDifficulty Difficulty = TaskDifficulty::Easy;
  template <class V>
  void Fields(V& v) {
    TB_F(missionName);
    TB_F(stageId);
    TB_F(Difficulty);
  }
};

// A staged mission runs one task per stage, stage 1 first; its Stages are its stages (their count
// is the mission's), authored with the mission.
struct EventMissionData : DefaultMissionData {
  std::vector<MissionStageData> Stages;
  EventMissionData() { Type = MissionType::Event; }
  template <class V>
  void Fields(V& v) {
    DefaultMissionData::Fields(v);
    TB_F(Stages);
  }
};

// The day's task order (from 1) -> the difficulty drawn and its reward budget.
using TaskOrderDifficultyMap = SerializableDictionary<int32_t, TaskDifficultyData>;
// A stage (from 1) -> its reward budget.
using StageRewardValueMap = SerializableDictionary<int32_t, int32_t>;

// What every task list has: its tasks by position, its reward packs and the coins' rounding step.
struct BaseMissionTaskConfig {
  int32_t coinsRoundValue = 500;
  std::vector<MissionTaskData> _tasks;
  std::vector<MissionRewardsPack> _rewardsList;
  template <class V>
  void Fields(V& v) {
    TB_F(coinsRoundValue);
    TB_F(_tasks);
    TB_F(_rewardsList);
  }

  struct Drawn {
    int32_t taskIndex = 0;
    int32_t rewardValue = 0;
  };
  int32_t GetTaskAmount() const { return static_cast<int32_t>(_tasks.size()); }
  // The task at the index; an index past the end gives the last task; none without tasks.
  const MissionTaskData* GetTask(int32_t taskIndex) const;
  // The count of a coin reward for a level price: count x the price rounded (halves to even) to
  // the rounding step.
  int32_t ScaleCoins(int32_t count, int32_t lastLevelPrice) const;
  // Draws rewards against the budget from the first pack: one pick per pack value (at least 1) of
  // budget, at most `howManyItems` different rewards, each paying its count per pick, coins scaled.
  std::vector<RewardData> GetRewards(int32_t howManyItems, int32_t rewardValue, int32_t lastLevelPrice,
                                     Platform::RandomGenerator& random) const;

 protected:
  // A task of the difficulty other than the excluded kind, drawn evenly; the fallbacks of a
  // configuration that breaks its rule are logged. None only without tasks.
  std::optional<int32_t> DrawTask(TaskDifficulty difficulty, MissionEventType excludeEventType,
                                  Platform::RandomGenerator& random) const;
};

struct DefaultMissionTaskConfig : BaseMissionTaskConfig {
  TaskOrderDifficultyMap _difficultyMap;
  template <class V>
  void Fields(V& v) {
    BaseMissionTaskConfig::Fields(v);
    TB_F(_difficultyMap);
  }

  // The task for the day's order `todayTaskNumber` (the map's largest order beyond it), other than
  // the excluded kind. No entry for the order: the first task and a budget of 0. None only without
  // tasks.
  std::optional<Drawn> GetTaskByDay(MissionEventType excludeEventType, int32_t todayTaskNumber,
                                    Platform::RandomGenerator& random) const;
  // The fixed rewards of a tutorial step (its pack), coins scaled.
  std::vector<RewardData> GetTutorialRewards(int32_t stepId, int32_t lastLevelPrice) const;
};

// The stage table of the staged missions.
struct EventMissionStagesConfig {
  std::vector<MissionStageData> stages;
  template <class V>
  void Fields(V& v) {
    TB_F(stages);
  }
  // The mission's stages, in list order.
  std::vector<MissionStageData> GetStages(const std::string& missionName) const;
};

struct EventMissionTaskConfig : BaseMissionTaskConfig {
  StageRewardValueMap stageRewardValueMap;
  template <class V>
  void Fields(V& v) {
    BaseMissionTaskConfig::Fields(v);
    TB_F(stageRewardValueMap);
  }

  // The task for a stage of the mission (the map's largest stage beyond it), other than the
  // excluded kind, with the stage's budget. No such stage in the table, or no budget for it: the
  // first task and a budget of 0. None only without tasks.
  std::optional<Drawn> GetTaskByStage(MissionEventType excludeEventType, const std::string& missionName, int32_t stageId,
                                      const EventMissionStagesConfig& stagesConfig, Platform::RandomGenerator& random) const;
};

// The texts of one kind of task: the dialog's and the badge's.
struct MissionDescription {
  MissionEventType _missionEventType = MissionEventType::None;
  std::string _dialogDescription;
  std::string _badgeDescription;
  template <class V>
  void Fields(V& v) {
    TB_F(_missionEventType);
    TB_F(_dialogDescription);
    TB_F(_badgeDescription);
  }
};

class MissionsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(MissionsConfig)
 public:
  static constexpr int32_t MAX_NUMBER_OF_REWARD_IN_ONE_TIME = 3;
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<DefaultMissionData> defaultMissions;
  DefaultMissionTaskConfig defaultMissionTaskConfig;
  DefaultMissionTaskConfig tutorialMissionTaskConfig;
  std::vector<EventMissionData> eventMissions;
  EventMissionTaskConfig eventMissionTaskConfig;
  EventMissionStagesConfig eventMissionStagesConfig;

  template <class V>
  void Fields(V& v) {
    TB_F(defaultMissions);
    TB_F(defaultMissionTaskConfig);
    TB_F(tutorialMissionTaskConfig);
    TB_F(eventMissions);
    TB_F(eventMissionTaskConfig);
    TB_F(eventMissionStagesConfig);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<MissionsConfig>& c);

  // The repeating mission to run: the lowest priority, the first among equals; none without one.
  const DefaultMissionData* BestDefaultMission() const;
  const DefaultMissionData* FindDefaultMission(const std::string& id) const;
  // The staged mission to run: not stopped before (its id not in `completed`), runnable (its dialog
  // is there), the lowest priority, the first among equals; none without one.
  const EventMissionData* BestEventMission(const std::vector<std::string>& completed,
                                           const std::function<bool(const EventMissionData&)>& runnable) const;
  const EventMissionData* FindEventMission(const std::string& id) const;
};

// How the missions show a task kind: its texts on the badge and in the dialogs, and its pictures
// (this game draws them as plates of a colour, written "#RRGGBB") on the badge and in the staged
// dialog.
using MissionTaskImageMap = SerializableDictionary<MissionEventType, std::string>;

struct MissionDescriptionMap {
  std::vector<MissionDescription> _descriptions;
  template <class V>
  void Fields(V& v) {
    TB_F(_descriptions);
  }
};

class MissionsViewConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(MissionsViewConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  // The repeating mission's dialog pictures by kind: names of picture templates ("MissionPicture").
  SerializableDictionary<MissionEventType, std::string> missionDefaultDialogTaskTemplatesMap;
  MissionTaskImageMap missionBadgeTaskImages;
  MissionTaskImageMap missionEventDialogTaskImages;
  MissionDescriptionMap _missionDescriptions;

  template <class V>
  void Fields(V& v) {
    TB_F(missionDefaultDialogTaskTemplatesMap);
    TB_F(missionBadgeTaskImages);
    TB_F(missionEventDialogTaskImages);
    TB_F(_missionDescriptions);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<MissionsViewConfig>& c);

  // The kind's picture (none without an entry).
  std::optional<std::string> GetMissionDialogImageTemplate(MissionEventType type) const;
  std::optional<std::string> GetMissionBadgeSprite(MissionEventType type) const;
  std::optional<std::string> GetEventMissionTaskSprite(MissionEventType type) const;
  // The kind's text, localized (empty, logged, when the kind has none).
  std::string GetBadgeHeader(MissionEventType type) const;
  std::string GetMissionTaskDescription(MissionEventType type) const;
};

}  // namespace Tillbrook::Game

#pragma once
// The missions event's configuration: the repeating missions, the tasks the tutorial steps run in a
// fixed order, and the tasks later drawn by the task's order within the day. A task counts one kind
// of level result to a target; its rewards are drawn from a reward pack against a budget, coin
// rewards scaled to the price of the player's last level. The view part names the texts of each
// kind of task.
//
// The draws take the random source they are handed (the game's global one in play, a seeded one in
// tests). A draw that finds no task of the wanted difficulty other than the excluded kind falls
// back (logged) to any task of that difficulty, then to any task; only an empty task list finds none.
#include <cstdint>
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

enum class TaskDifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Ultra = 3 };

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

// The day's task order (from 1) -> the difficulty drawn and its reward budget.
using TaskOrderDifficultyMap = SerializableDictionary<int32_t, TaskDifficultyData>;

struct DefaultMissionTaskConfig {
  int32_t coinsRoundValue = 500;
  std::vector<MissionTaskData> _tasks;
  std::vector<MissionRewardsPack> _rewardsList;
  TaskOrderDifficultyMap _difficultyMap;
  template <class V>
  void Fields(V& v) {
    TB_F(coinsRoundValue);
    TB_F(_tasks);
    TB_F(_rewardsList);
    TB_F(_difficultyMap);
  }

  int32_t GetTaskAmount() const { return static_cast<int32_t>(_tasks.size()); }
  // The task at the index; an index past the end gives the last task; none without tasks.
  const MissionTaskData* GetTask(int32_t taskIndex) const;
  // The count of a coin reward for a level price: count x the price rounded (halves to even) to
  // the rounding step.
  int32_t ScaleCoins(int32_t count, int32_t lastLevelPrice) const;
  // The task for the day's order `todayTaskNumber` (the map's largest order beyond it), other than
  // the excluded kind. No entry for the order: the first task and a budget of 0. None only without
  // tasks.
  struct Drawn {
    int32_t taskIndex = 0;
    int32_t rewardValue = 0;
  };
  std::optional<Drawn> GetTaskByDay(MissionEventType excludeEventType, int32_t todayTaskNumber,
                                    Platform::RandomGenerator& random) const;
  // Draws rewards against the budget from the first pack: one pick per pack value (at least 1) of
  // budget, at most `howManyItems` different rewards, each paying its count per pick, coins scaled.
  std::vector<RewardData> GetRewards(int32_t howManyItems, int32_t rewardValue, int32_t lastLevelPrice,
                                     Platform::RandomGenerator& random) const;
  // The fixed rewards of a tutorial step (its pack), coins scaled.
  std::vector<RewardData> GetTutorialRewards(int32_t stepId, int32_t lastLevelPrice) const;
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
  std::vector<MissionDescription> _missionDescriptions;

  template <class V>
  void Fields(V& v) {
    TB_F(defaultMissions);
    TB_F(defaultMissionTaskConfig);
    TB_F(tutorialMissionTaskConfig);
    TB_F(_missionDescriptions);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<MissionsConfig>& c);

  // The repeating mission to run: the lowest priority, the first among equals; none without one.
  const DefaultMissionData* BestDefaultMission() const;
  const DefaultMissionData* FindDefaultMission(const std::string& id) const;
  // The localization keys of a task kind's texts (empty, logged, when the kind has none).
  std::string DialogDescriptionKey(MissionEventType type) const;
  std::string BadgeDescriptionKey(MissionEventType type) const;
};

}  // namespace Tillbrook::Game

#pragma once
// The battle pass's configuration assets ("GameConfigs" of the "adventurebox" bundle):
//   StagesConfig      the track: one map of stages per tier, each stage with the points at which it
//                     is reached and its free and premium rewards, the premium reward of each tier,
//                     and the card back each skin of a run unlocks;
//   MissionsConfig    the kinds of mission, each with its filters and its target per difficulty;
//   DifficultyConfig  per slot, the points a mission pays and the kinds and difficulties it offers.
// The two mission assets have names of their own ("AdventureBoxMissionsConfig",
// "AdventureBoxDifficultyConfig"): the missions event has a MissionsConfig of its own.
//
// The track relies on its layout (Problems names every break, and a track with any is refused):
// read in a row, the first entry is the start entry (stage -1, 0 points, tier 0), then stages 0, 1,
// 2 ... without a gap, so that stage s sits at position s + 1; the points grow with the stage; the
// map of tier t holds stages 20t to 20t + 19 and each entry's tier is its map's index.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "liveops/GameEventAction.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

struct BattlePassStageConfig {
  std::int32_t stage = 0;
  std::int32_t experience = 0;  // the points at which the stage is reached
  std::int32_t tier = 0;
  std::vector<RewardData> freeRewards;
  std::vector<RewardData> premiumRewards;

  template <class V>
  void Fields(V& v) {
    TB_FR(stage, Clamped(-1, kMaxStoredAmount));
    TB_FR(experience, Clamped(0, kMaxStoredPoints));
    TB_FR(tier, Clamped(0, kMaxStoredAmount));
    TB_F(freeRewards);
    TB_F(premiumRewards);
  }
};

using BattlePassStagesConfigMap = SerializableDictionary<std::int32_t, BattlePassStageConfig>;
using ShirtSkinMap = SerializableDictionary<std::string, std::string>;

struct PremiumRewardForTierConfig {
  std::vector<RewardData> rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(rewards);
  }
};

class StagesConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(StagesConfig)
 public:
  static constexpr std::int32_t STAGES_PER_TIER = 20;
  // The ticket's reminder needs the next stage to be at least this one.
  static constexpr std::int32_t MIN_STAGE_TICKET_BAIT = 10;
  // Between two reminders of the ticket.
  static constexpr std::int64_t TICKET_BAIT_TIMEOUT = 172'800'000;

  std::string AssetType() const override { return "GameConfigs"; }

  // The run's skin id -> the card back its rewards unlock.
  ::Tillbrook::Game::ShirtSkinMap ShirtSkinMap;
  std::vector<BattlePassStagesConfigMap> Stage;  // one map per tier, in tier order
  std::vector<PremiumRewardForTierConfig> PremiumRewardsForTier;

  template <class V>
  void Fields(V& v) {
    TB_F(ShirtSkinMap);
    TB_F(Stage);
    TB_F(PremiumRewardsForTier);
  }

  // Every stage in a row (the start entry first); built once, then kept.
  const std::vector<BattlePassStageConfig>& GetStagesInARow() const;
  // What breaks the layout the track relies on, one line each; empty when the track is usable.
  std::vector<std::string> Problems() const;

 private:
  mutable std::vector<BattlePassStageConfig> aggregatedStages_;
};

namespace AdventureBox {

using DifficultyConfigsMap = SerializableDictionary<TaskDifficulty, std::int32_t>;

// One kind of mission: the filters one of which a mission counts, and its target per difficulty.
struct MissionConfig {
  std::string id;
  std::vector<std::string> filters;
  GameEventType gameEventType = GameEventType::None;
  DifficultyConfigsMap difficultyConfigs;

  template <class V>
  void Fields(V& v) {
    TB_F(id);
    TB_F(filters);
    TB_F(gameEventType);
    TB_F(difficultyConfigs);
  }
};

using MissionsConfigMap = SerializableDictionary<GameEventType, MissionConfig>;

class MissionsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
 public:
  static constexpr const char* kClassName = "AdventureBoxMissionsConfig";
  const char* ClassName() const override { return kClassName; }
  void WriteJson(Corvanta::Core::ResourceManagement::Json& object) const override;
  void ReadJson(const Corvanta::Core::ResourceManagement::Json& object, JsonReadReport& report) override;
  void ReadTape(const Platform::JsonTapeValue& object, JsonReadReport& report) override;
  int Validate() override;
  std::string AssetType() const override { return "GameConfigs"; }

  MissionsConfigMap configs;

  template <class V>
  void Fields(V& v) {
    TB_F(configs);
  }

  // Indexes the kinds by the difficulties they name a target for.
  void Init();
  // The kinds of a difficulty; Ultra, which has no list of its own, takes Hard's.
  const std::vector<MissionConfig>& GetMissionsConfigsByTaskDifficulty(TaskDifficulty difficulty) const;
  const MissionConfig* ConfigOf(GameEventType type) const { return configs.Find(type); }
  std::vector<std::string> Problems() const;

 private:
  std::map<TaskDifficulty, std::vector<MissionConfig>> configsByDifficulty_{
      {TaskDifficulty::Easy, {}}, {TaskDifficulty::Medium, {}}, {TaskDifficulty::Hard, {}}};
};

// The points of a slot's missions: min + k * step, k drawn from 0 to (max - min) / step (that bound
// itself only when maxInclusive).
struct IntRangeStepped {
  std::int32_t _min = 0;
  std::int32_t _max = 0;
  std::int32_t _step = 0;
  bool _maxInclusive = false;

  std::int32_t GetRandomValue(Platform::RandomGenerator& random) const;

  template <class V>
  void Fields(V& v) {
    TB_FR(_min, Clamped(0, kMaxStoredPoints));
    TB_FR(_max, Clamped(0, kMaxStoredPoints));
    TB_FR(_step, Clamped(0, kMaxStoredPoints));
    TB_F(_maxInclusive);
  }
};

struct SlotConfig {
  std::int32_t slotId = 0;
  // Indexed by the slot's finished missions; the last entry repeats.
  std::vector<TaskDifficulty> allowedDifficulty;
  std::vector<GameEventType> allowedGameEvents;

  TaskDifficulty DifficultyAt(std::int32_t completed) const;
  bool Allows(GameEventType type) const;

  template <class V>
  void Fields(V& v) {
    TB_FR(slotId, Within(0, 2));
    TB_F(allowedDifficulty);
    TB_F(allowedGameEvents);
  }
};

using RewardConfigMap = SerializableDictionary<std::int32_t, IntRangeStepped>;
using SlotConfigMap = SerializableDictionary<std::int32_t, SlotConfig>;

class DifficultyConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
 public:
  static constexpr const char* kClassName = "AdventureBoxDifficultyConfig";
  const char* ClassName() const override { return kClassName; }
  void WriteJson(Corvanta::Core::ResourceManagement::Json& object) const override;
  void ReadJson(const Corvanta::Core::ResourceManagement::Json& object, JsonReadReport& report) override;
  void ReadTape(const Platform::JsonTapeValue& object, JsonReadReport& report) override;
  int Validate() override;
  std::string AssetType() const override { return "GameConfigs"; }

  RewardConfigMap _rewardConfigs;
  SlotConfigMap _slotsConfigsMap;

  template <class V>
  void Fields(V& v) {
    TB_F(_rewardConfigs);
    TB_F(_slotsConfigsMap);
  }

  // The points of a new mission of the slot (0 for a slot without a range).
  std::int32_t GetRewardBySlot(std::int32_t slot, Platform::RandomGenerator& random) const;
  const SlotConfig* GetSlotConfig(std::int32_t slot) const { return _slotsConfigsMap.Find(slot); }
  // Each slot under its id; a later one with the same id replaces the earlier.
  void FillByParsedData(const std::vector<SlotConfig>& slots);
  std::vector<std::string> Problems(const MissionsConfig& missions) const;
};

}  // namespace AdventureBox

}  // namespace Tillbrook::Game

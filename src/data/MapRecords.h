#pragma once
// The map's stored records and their catalog counterparts, in their stored form. The map features
// own their behaviour (linking glades into maps, star progress); the data module holds their
// storages: "UserLevelMap", "UserGlades", "UserLevels", "UserRoulettes" and the catalog
// "RadevoLevelMap".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

// One level of a glade (catalog). Its Id is the global level number.
class LevelStepData : public DataItem {
  TB_DATA_ITEM(LevelStepData)
 public:
  static constexpr std::int32_t Locked = -1;
  static constexpr std::int32_t Unlocked = 0;
  static constexpr std::int32_t MaxLevelProgress = 3;
};

// One step of the old per-glade wheel (catalog).
class RouletteData : public DataItem {
  TB_DATA_ITEM(RouletteData)
};

// One glade (catalog).
class GladeData : public DataItem {
  TB_DATA_ITEM(GladeData)
 public:
  std::vector<std::shared_ptr<LevelStepData>> Steps;
  std::vector<std::shared_ptr<RouletteData>> Roulettes;
  std::vector<RewardData> CompletedRewards;
  Game::GladeType GladeType = Game::GladeType::DefaultPlant;
  std::int32_t Index = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(Steps);
    TB_F(Roulettes);
    TB_F(CompletedRewards);
    TB_F(GladeType);
    TB_F(Index);
  }
};

// One map chapter (catalog).
class LevelMapData : public DataItem {
  TB_DATA_ITEM(LevelMapData)
 public:
  std::vector<std::shared_ptr<GladeData>> Glades;
  std::string TemplateName;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(Glades);
    TB_F(TemplateName);
  }
};

// The middle reward of a glade.
struct SemiRewards {
  std::vector<RewardData> rewards;
  std::int32_t targetPoints = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(rewards);
    TB_F(targetPoints);
  }
};

class UserGladeData;

// The player's progress on one level: -1 locked, 0 unlocked, 1 to 3 won with that many stars.
class UserLevelStepData : public UserDataItem<LevelStepData> {
  TB_DATA_ITEM(UserLevelStepData)
 public:
  UserLevelStepData() { UserLevelStepData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override { progress = LevelStepData::Locked; }

  std::int32_t progress = LevelStepData::Locked;
  std::weak_ptr<UserGladeData> gladeData;  // not stored

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(progress);
  }
};

// The player's record of one step of the old per-glade wheel.
class UserRouletteData : public UserDataItem<RouletteData> {
  TB_DATA_ITEM(UserRouletteData)
 public:
  UserRouletteData() { UserRouletteData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override {}
};

// The player's progress on one glade.
class UserGladeData : public UserDataItem<GladeData> {
  TB_DATA_ITEM(UserGladeData)
 public:
  UserGladeData() { UserGladeData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override {}

  bool isRewardApplied = false;
  std::int32_t starsProgress = 0;
  std::int32_t starsToComplete = 0;
  bool isUnlocked = false;
  bool isComplete = false;
  bool fitted = false;
  bool middleProgressRewardsShown = false;
  SemiRewards middleProgressRewards;
  std::int32_t buildingStageCompleted = 0;

  std::vector<std::shared_ptr<UserLevelStepData>> Steps;     // not stored
  std::vector<std::shared_ptr<UserRouletteData>> Roulettes;  // not stored

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(isRewardApplied);
    TB_F(starsProgress);
    TB_F(starsToComplete);
    TB_F(isUnlocked);
    TB_F(isComplete);
    TB_F(fitted);
    TB_F(middleProgressRewardsShown);
    TB_F(middleProgressRewards);
    TB_F(buildingStageCompleted);
  }
};

// The player's record of one map chapter: only its Id and version are stored.
class UserLevelMapData : public UserDataItem<LevelMapData> {
  TB_DATA_ITEM(UserLevelMapData)
 public:
  UserLevelMapData() { UserLevelMapData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override {}

  std::vector<std::shared_ptr<UserGladeData>> Glades;  // not stored; linked by the map
};

}  // namespace Tillbrook::Game

#pragma once
// The map's stored records and their catalog counterparts: maps, glades and level steps. The data
// module holds their storages ("UserLevelMap", "UserGlades", "UserLevels", "UserRoulettes" and the
// catalog "RadevoLevelMap") and links each user record to the catalog record of the same Id after
// every load; a map record then holds its glades and steps in catalog order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "data/HarvestRecords.h"
#include "data/RouletteRecords.h"

namespace Tillbrook::Game {

template <class T>
class DataStorage;
class UserProfileData;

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
 public:
  std::int32_t RelatedStepIndex = 0;
  RouletteRewardType rewardType = RouletteRewardType::None;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(RelatedStepIndex);
    TB_F(rewardType);
  }
};

// One glade (catalog). Glade ids number the glades of the whole chain of maps.
class GladeData : public DataItem {
  TB_DATA_ITEM(GladeData)
 public:
  std::vector<std::shared_ptr<LevelStepData>> Steps;
  std::vector<std::shared_ptr<RouletteData>> Roulettes;
  std::vector<RewardData> CompletedRewards;
  Game::GladeType GladeType = Game::GladeType::DefaultPlant;
  std::int32_t Index = 0;
  // The glade's crop: its Id picks the crop's pictures of the harvest (none: the glade's own Id).
  std::shared_ptr<HarvestReward> Harvest;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(Steps);
    TB_F(Roulettes);
    TB_F(CompletedRewards);
    TB_F(GladeType);
    TB_F(Index);
    TB_F(Harvest);
  }

  // The Id of the glade's crop.
  std::int32_t HarvestId() const { return Harvest ? Harvest->Id : Id; }

  // The smallest and the largest level id of the steps (0 for a glade without steps).
  std::int32_t GetFirstStepIndex() const;
  std::int32_t GetLastStepIndex() const;
  std::vector<std::int32_t> GetAllStepIndexes() const;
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
    TB_FR(targetPoints, Clamped(0, kMaxStoredAmount));
  }
  bool operator==(const SemiRewards&) const = default;
};

// What a level step button shows.
enum class StepButtonState : std::int32_t { Locked = 0, Ready = 1, Complete = 2, JustUnlocked = 3 };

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
    TB_FR(progress, Within(LevelStepData::Locked, LevelStepData::MaxLevelProgress));
  }

  std::int32_t Progress() const { return progress; }
  // Progress only rises, within 0..3; any other value is ignored. Saves the record.
  void SetProgress(std::int32_t value);
  bool IsComplete() const { return progress > 0; }
  StepButtonState GetState() const;
  // Back to locked (the only way down), saved.
  void Drop();
};

// The player's record of one step of the old per-glade wheel.
class UserRouletteData : public UserDataItem<RouletteData> {
  TB_DATA_ITEM(UserRouletteData)
 public:
  UserRouletteData() { UserRouletteData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override { state = RouletteState::Locked; }

  RouletteState state = RouletteState::Locked;
  RouletteRewardType pendingReward = RouletteRewardType::None;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(state, Kinds(RouletteState::Locked, RouletteState::Complete));
    TB_FR(pendingReward, Within(0, kLastRouletteRewardType));
  }

  void Unlock() {
    state = RouletteState::Ready;
    NotifyAboutUpdating();
  }
  void Complete() {
    pendingReward = RouletteRewardType::None;
    state = RouletteState::Complete;
    NotifyAboutUpdating();
  }
};

using LevelStepLookup = std::unordered_map<std::int32_t, std::shared_ptr<UserLevelStepData>>;

// The player's progress on one glade.
class UserGladeData : public UserDataItem<GladeData>, public std::enable_shared_from_this<UserGladeData> {
  TB_DATA_ITEM(UserGladeData)
 public:
  UserGladeData() { UserGladeData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override;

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
  bool NeedShowUnlock = false;                               // not stored
  double ProgressDiffToShow = 0;                             // not stored
  std::int32_t ProgressStarsToShow = 0;                      // not stored

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(isRewardApplied);
    TB_FR(starsProgress, Clamped(0, kMaxStoredAmount));
    TB_FR(starsToComplete, Clamped(0, kMaxStoredAmount));
    TB_F(isUnlocked);
    TB_F(isComplete);
    TB_F(fitted);
    TB_F(middleProgressRewardsShown);
    TB_F(middleProgressRewards);
    TB_FR(buildingStageCompleted, Clamped(0, kMaxStoredAmount));
  }

  // Each setter stores the value and saves the record, except IsComplete (memory only: the
  // profile's list of completed glades is the authority).
  bool IsRewardApplied() const { return isRewardApplied; }
  void SetIsRewardApplied(bool value);
  std::int32_t StarsProgress() const { return starsProgress; }
  void SetStarsProgress(std::int32_t value);
  std::int32_t StarsToComplete() const { return starsToComplete; }
  void SetStarsToComplete(std::int32_t value);
  bool IsUnlocked() const { return isUnlocked; }
  void SetIsUnlocked(bool value);
  bool MiddleProgressRewardsShown() const { return middleProgressRewardsShown; }
  void SetMiddleProgressRewardsShown(bool value);
  const SemiRewards& MiddleProgressRewards() const { return middleProgressRewards; }
  void SetMiddleProgressRewards(SemiRewards value);
  std::int32_t BuildingStageCompleted() const { return buildingStageCompleted; }
  void SetBuildingStageCompleted(std::int32_t value);
  bool IsComplete() const { return isComplete; }
  void SetIsComplete(bool value) { isComplete = value; }

  // Puts stars into the glade up to its target; gives back what did not fit. Saves the record.
  void AddStars(std::int32_t stars, std::int32_t& starsRemains);
  // Whether `pending` more stars would fill the glade; changes nothing.
  bool IsFullAfterFilling(std::int32_t pending) const;
  bool CheckGladeComplete() const { return starsProgress >= starsToComplete; }
  // starsProgress / starsToComplete as a fraction (0 for a glade without a target).
  double GetProgressPercent() const;
  bool CheckMiddleRewardShow() const;
  void OnProgressWasShown();
  // The first step whose progress is exactly 0, or none.
  std::shared_ptr<UserLevelStepData> GetUnlockedStep() const;
  // The level id of the last won step; with none won, the first step's id - 1 (0 below 1).
  std::int32_t GetLastCompletedStepIndex() const;
  void SetStepStorage(std::shared_ptr<LevelStepLookup> lookup) { stepStorage_ = std::move(lookup); }

  void FitEarlierEdition() override;
  void InjectChildData() override;

 private:
  std::int32_t Room() const { return starsToComplete - starsProgress; }
  std::shared_ptr<LevelStepLookup> stepStorage_;
};

// The player's record of one map chapter: only its Id and version are stored; its glades and steps
// are linked at every load, in catalog order.
class UserLevelMapData : public UserDataItem<LevelMapData> {
  TB_DATA_ITEM(UserLevelMapData)
 public:
  UserLevelMapData() { UserLevelMapData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override;

  std::vector<std::shared_ptr<UserGladeData>> Glades;  // not stored

  std::shared_ptr<UserGladeData> GetGladeData(std::int32_t level) const;
  std::shared_ptr<UserLevelStepData> GetLevelStepData(std::int32_t level) const;
  // The glade record of that glade id on this map, or none.
  std::shared_ptr<UserGladeData> GetGladeById(std::int32_t gladeId) const;
  std::int32_t GetTotalLevels() const { return static_cast<std::int32_t>(steps_->size()); }
  // The level id of the first step of the first glade (0 for an empty map).
  std::int32_t GetFirstLevelNumber() const;

  void InjectChildData() override;

 private:
  std::shared_ptr<LevelStepLookup> steps_;
  std::unordered_map<std::int32_t, std::shared_ptr<UserGladeData>> glades_;
};

// The storages the linking of map records reads and writes: the data module points them at its
// storages before a load (and at the restored ones while a backup is read).
struct MapRecordStores {
  DataStorage<UserGladeData>* glades = nullptr;
  DataStorage<UserLevelStepData>* levels = nullptr;
  DataStorage<UserRouletteData>* roulettes = nullptr;
  std::function<std::shared_ptr<UserProfileData>()> profile;
};

class MapRecordLinks {
 public:
  static void Use(MapRecordStores stores);
  static const MapRecordStores& Current();
};

}  // namespace Tillbrook::Game

#pragma once
// The battle pass's record: the "AdventureBoxUserData" sub-record of the player's profile. It holds
// the run's track (premium, the stages whose rewards were claimed, the tiers the dialog showed), the
// three mission slots with the run's points, the snapshot of the missions the player last saw, and
// when the golden ticket's reminder last showed. The battle pass (events/battlepass/) owns the
// meaning of every field; their stored names and defaults are here so that the profile and its
// migration read and write them.
//
// A mission's kind is stored as the number of its game event (liveops/GameEventAction.h), which this
// layer does not know by name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

// One mission of a slot; an empty id: the slot holds none.
struct MissionData {
  std::string id;  // the mission configuration it was drawn from
  std::int32_t slot = 0;
  TaskDifficulty difficulty = TaskDifficulty::Easy;
  std::string filter;  // the rank, colour or suit it counts (empty for the kinds without one)
  std::int32_t currentProgress = 0;
  std::int32_t targetProgress = 0;
  std::int32_t reward = 0;  // battle pass points paid when claimed
  bool completeProcessed = false;
  std::int32_t gameEventType = 0;  // the kind of game event it counts

  bool IsEmpty() const { return id.empty(); }
  bool IsCompleted() const { return currentProgress >= targetProgress; }
  bool operator==(const MissionData&) const = default;

  template <class V>
  void Fields(V& v) {
    TB_F(id);
    TB_FR(slot, Within(0, 2));
    TB_FR(difficulty, Kinds(TaskDifficulty::Easy, TaskDifficulty::Ultra));
    TB_F(filter);
    TB_FR(currentProgress, Clamped(-kMaxStoredPoints, kMaxStoredPoints));
    TB_FR(targetProgress, Clamped(0, kMaxStoredPoints));
    TB_FR(reward, Clamped(0, kMaxStoredPoints));
    TB_F(completeProcessed);
    TB_FR(gameEventType, Clamped(0, 1 << 20));
  }
};

struct SlotData {
  std::int32_t slotNumber = 0;
  // Missions this slot finished since the last expiry: the next one is drawn one step harder.
  std::int32_t missionsCompletedCount = 0;

  bool operator==(const SlotData&) const = default;

  template <class V>
  void Fields(V& v) {
    TB_FR(slotNumber, Within(0, 2));
    TB_FR(missionsCompletedCount, Clamped(0, kMaxStoredAmount));
  }
};

class MissionsData {
 public:
  static constexpr std::int32_t kSlots = 3;

  MissionsData() { OnMissionsReset(); }

  std::vector<MissionData> missionDatas;           // by slot: 0, 1, 2
  std::vector<SlotData> slotDatas;                 // by slot
  std::vector<std::int32_t> previousMissionTypes;  // the last three kinds started, oldest first
  std::int64_t expireTime = 0;                     // Unix seconds
  std::int32_t points = 0;                         // the run's battle pass points
  std::int32_t totalMissionsCompleted = 0;

  // Slot counts back to 0 and the slots emptied; the points, the totals, the kinds started and the
  // expiry stay.
  void OnMissionsReset() {
    slotDatas.clear();
    for (std::int32_t i = 0; i < kSlots; ++i) slotDatas.push_back(SlotData{i, 0});
    missionDatas.assign(kSlots, MissionData{});
  }
  // A stored record with fewer (or more) slots than three is brought to three: a missing slot is an
  // empty one, counted from 0.
  void Normalize() {
    missionDatas.resize(kSlots);
    if (slotDatas.size() > static_cast<size_t>(kSlots)) slotDatas.resize(kSlots);
    for (std::int32_t i = static_cast<std::int32_t>(slotDatas.size()); i < kSlots; ++i) slotDatas.push_back(SlotData{i, 0});
    for (std::int32_t i = 0; i < kSlots; ++i) slotDatas[static_cast<size_t>(i)].slotNumber = i;
  }
  bool HasAnyMission() const {
    for (const auto& m : missionDatas)
      if (!m.IsEmpty()) return true;
    return false;
  }
  bool operator==(const MissionsData&) const = default;

  template <class V>
  void Fields(V& v) {
    TB_F(missionDatas);
    TB_F(slotDatas);
    TB_F(previousMissionTypes);
    TB_FR(expireTime, Clamped(0, kLatestStoredSecond));
    TB_FR(points, Clamped(0, kMaxStoredPoints));
    TB_FR(totalMissionsCompleted, Clamped(0, kMaxStoredAmount));
  }
};

// The run's track.
struct BattlePassData {
  std::int32_t lastCompletedTier = -1;  // the tier whose end the main dialog last animated to
  std::int32_t lastShownTier = 0;       // the highest tier the main dialog introduced
  bool hasPremium = false;              // the golden ticket is owned for this run
  std::vector<std::int32_t> claimedRewardsFree;
  std::vector<std::int32_t> claimedRewardsPremium;
  std::int32_t claimedPremiumTierRewards = -1;     // the last tier whose premium tier reward was claimed
  std::int32_t levelsCompletedOnEventStarted = 0;  // the profile's played levels when the run started

  bool operator==(const BattlePassData&) const = default;

  template <class V>
  void Fields(V& v) {
    TB_FR(lastCompletedTier, Clamped(-1, kMaxStoredAmount));
    TB_FR(lastShownTier, Clamped(0, kMaxStoredAmount));
    TB_F(hasPremium);
    TB_F(claimedRewardsFree);
    TB_F(claimedRewardsPremium);
    TB_FR(claimedPremiumTierRewards, Clamped(-1, kMaxStoredAmount));
    TB_FR(levelsCompletedOnEventStarted, Clamped(0, kMaxStoredAmount));
  }
};

class AdventureBoxUserData : public BaseEventDataItem {
  TB_DATA_ITEM(AdventureBoxUserData)
 public:
  BattlePassData battlePassData;
  MissionsData missionsData;
  // The missions the player last saw before a claim or an expiry; read once by the next main
  // dialog's data.
  std::optional<MissionsData> previousMissionsData;
  std::int64_t lastShownTicketBaitTimestamp = 0;  // Unix ms
  // A golden ticket bought when no run could take it (none running, or the premium already owned):
  // the next run starts with its premium.
  bool goldenTicketForNextRun = false;
  // What the main dialog showed the player last (the run, the points, each slot's mission and
  // count): a start finding the same does not bring the battle pass forward again.
  std::string seenNotice;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_F(battlePassData);
    TB_F(missionsData);
    TB_F(previousMissionsData);
    TB_FR(lastShownTicketBaitTimestamp, Clamped(0, kLatestStoredMs));
    TB_F(goldenTicketForNextRun);
    TB_F(seenNotice);
  }
};

}  // namespace Tillbrook::Game

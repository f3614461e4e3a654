#pragma once
// The farm's one harvest, as the profile keeps it: the timer (begin and end second of the running
// grow period, the base period, a speed-up for the next period) with the arithmetic that turns a
// clock reading into the harvest's state. No clock is read here: every operation is given the
// second it runs at (the harvest's clock, whole Unix seconds), so the record can be driven by any
// clock the game trusts and by tests alike.
//
// Also the small records the harvest's views and rewards share: a harvest reward (a glade's crop,
// or one entry of a collection's reward list).
#include <cstdint>
#include <string>

#include "data/DataItem.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

enum class HARVEST_PROGRESS : int32_t {
  UNDEFINED = -1,
  SECTOR_UNLOCKED = 0,
  GROW_START = 1,
  GROW_COMPLETE = 2,
  HARVEST_COLLECT = 3,
  NONE = 4,
};

const char* ToString(HARVEST_PROGRESS progress);

// The harvest catalog record (values of the harvest feature); only the grow period is read.
class HarvestData : public DataItem {
  TB_DATA_ITEM(HarvestData)
 public:
  std::int32_t commonReward = 0;
  std::int32_t gladeReward = 0;
  std::int64_t growPeriod = 0;  // seconds

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(commonReward);
    TB_F(gladeReward);
    TB_F(growPeriod);
  }
};

// A speed-up of the grow period: while the clock is before `endTime` the next period started is
// `speedUpTimes` times shorter.
struct HarvestSpeedModifier {
  std::int64_t endTime = 0;
  std::int32_t speedUpTimes = 1;

  // The factor at that second: speedUpTimes while it runs, 1 otherwise.
  std::int64_t GetValue(std::int64_t nowSeconds) const {
    return nowSeconds < endTime ? static_cast<std::int64_t>(speedUpTimes) : 1;
  }

  template <class V>
  void Fields(V& v) {
    TB_FR(endTime, Clamped(0, kLatestStoredSecond));
    TB_FR(speedUpTimes, Clamped(0, kMaxStoredAmount));
  }
};

// One harvest reward: a glade's crop in the glade catalog (its Id names the crop art), or one entry
// of a collection's reward list (the first carries the coins, the others only a crop's Id).
class HarvestReward : public DataItem {
  TB_DATA_ITEM(HarvestReward)
 public:
  HarvestReward() = default;
  HarvestReward(std::int32_t id, std::string name, std::int32_t coins) : Name(std::move(name)), Coins(coins) { Id = id; }
  std::string Name;
  std::int32_t Coins = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(Name);
    TB_F(Coins);
  }
};

// A grow period longer than a year is no catalog's.
inline constexpr double kLongestGrowPeriod = 366.0 * 86400;

// The player's harvest record, stored in the profile under "Harvest" and linked to the catalog's.
class UserHarvestData : public UserDataItem<HarvestData> {
  TB_DATA_ITEM(UserHarvestData)
 public:
  // A collection sets the state until the next re-check; "Timer", "Reward", "forceHarvest" or ""
  // names what changed it.
  Platform::Event<HARVEST_PROGRESS, const std::string&> OnProgressChanged;

  UserHarvestData() { UserHarvestData::InitDefaultValuesOnCreate(); }
  void InitDefaultValuesOnCreate() override { speedModifier = HarvestSpeedModifier{}; }
  // Links the catalog record; a save without a usable grow period takes the catalog's.
  void InjectData(std::shared_ptr<HarvestData> data) override;

  bool IsEnabled() const { return endTime > 0; }
  double EndTime() const { return endTime; }
  double BeginTime() const { return beginTime; }
  std::int64_t GrowPeriod() const { return growPeriod; }
  const HarvestSpeedModifier& SpeedModifier() const { return speedModifier; }
  bool AttendABTest() const { return attendABTest; }
  HARVEST_PROGRESS HarvestProgress() const { return harvestProgress_; }
  // The last second the game saw the timer (kept so that a clock set back keeps the time left).
  double LastSeenTime() const { return lastSeenTime; }

  // max(0, end - now), never more than the grow period: a clock set back leaves the end where it
  // was, and what a timer can show is at most one period.
  std::int64_t GetTimeRemains(std::int64_t nowSeconds) const;
  // The seconds since the harvest became ready (0 while it grows or when the timer does not run).
  std::int64_t GetTimeAfter(std::int64_t nowSeconds) const;
  // The length of the next grow period: the base period divided by the running speed-up. A factor
  // below 1 never shortens it (a factor of 0 would make every harvest in its window ready at once).
  std::int64_t GetGrowPeriod(std::int64_t nowSeconds) const;

  // The state the clock gives at that second (the record is not changed).
  HARVEST_PROGRESS StateAt(std::int64_t nowSeconds) const;
  // Brings the state up to the clock: sets it (context "Timer") when it changed or when `initial`;
  // answers the seconds remaining.
  std::int64_t UpdateProgress(std::int64_t nowSeconds, bool initial);
  // Sets the state, saves the record, then raises OnProgressChanged.
  void SetProgress(HARVEST_PROGRESS progress, const std::string& context);
  // A collection: the next period starts now.
  void SetCollected(std::int64_t nowSeconds);
  // Ready now (the developer panel: "forceHarvest").
  void ForceGrowComplete(std::int64_t nowSeconds, const std::string& context);
  // Stores the modifier and makes the running harvest ready now (context "Reward").
  void ApplySpeedUpModifier(const HarvestSpeedModifier& modifier, std::int64_t nowSeconds);
  // Collectable now for the first-use guide; saved, with no state event.
  void OpenForTutorial(std::int64_t nowSeconds);
  // Repairs the timer once per map visit before the state is read:
  //  - an end beyond one period after the begin (no play gives one: a damaged or edited save) is
  //    brought back to begin + period;
  //  - a clock set back changes nothing stored: the end stays where it was (moving the period back
  //    with the clock would ripen the harvest early once the clock returns), and the time left
  //    shown is capped at the period;
  //  - a record that never ran (begin and end 0) starts ready.
  void SolveTimeIssues(std::int64_t nowSeconds);

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(endTime, Clamped(0, kLatestStoredSecond));
    TB_F(attendABTest);
    TB_FR(beginTime, Clamped(0, kLatestStoredSecond));
    TB_F(speedModifier);
    // 0: none stored, the catalog's is taken; a negative one is refused and the catalog's taken too.
    TB_FR(growPeriod, Within(0, kLongestGrowPeriod));
    TB_FR(lastSeenTime, Clamped(0, kLatestStoredSecond));
  }

  // The stored fields (whole seconds held as doubles, as the saves have them).
  double endTime = 0;
  bool attendABTest = false;
  double beginTime = 0;
  HarvestSpeedModifier speedModifier;
  std::int64_t growPeriod = 0;
  double lastSeenTime = 0;

 private:
  void Seen(std::int64_t nowSeconds);
  HARVEST_PROGRESS harvestProgress_ = HARVEST_PROGRESS::NONE;
};

}  // namespace Tillbrook::Game

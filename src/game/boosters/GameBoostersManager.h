#pragma once
// The pre-level boosters: the player's stock of each (pieces, or a running time period during which
// the booster is used without pieces: "infinite"), the selection for the next level, the unlocking
// of each booster by progress with a gift of pieces, the check of time periods against a device
// clock set back, the prolong-session bonus, and the boosters' part of the analytics.
//
// Every change of the stock goes through GameBoostersDataWrapper and saves the profile at once. The
// selection lives in memory; the stock records' IsSelected flags (and every running period) rebuild
// it at start-up, so a selection made in the level-start dialog survives a restart.
//
// Clock: periods count whole Unix seconds (TimeManager::NowInSeconds). A device clock set back
// leaves a running period's end where it was, so setting the clock back and returning it gains
// nothing; while the clock reads early, the timer shows at most the period granted.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/BoosterTypes.h"
#include "data/EventRecords.h"
#include "data/ProfileSubRecords.h"
#include "game/boosters/GameBoostersConfig.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class UserProfileData;
}  // namespace Tillbrook::Game
namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}
namespace Tillbrook::Game {

// The booster analytics event "getBooster".
class GetBoosterEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  GetBoosterEvent(const std::string& booster, int32_t amount, const std::string& from);
};

// A caller's list of records with an index by key: adding accumulates into the record of the same
// key (or appends), removing subtracts and drops a record that has become empty; both then call the
// change callback.
template <class TKey, class TRecord>
class ListWrapper {
 public:
  ListWrapper(std::vector<TRecord>& list, std::function<void()> onChanged) : list_(list), onChanged_(std::move(onChanged)) {}
  virtual ~ListWrapper() = default;

  TRecord* operator[](const TKey& key) {
    for (auto& r : list_)
      if (GetKey(r) == key) return &r;
    return nullptr;
  }
  bool TryGetValue(const TKey& key, TRecord& out) {
    TRecord* r = (*this)[key];
    if (r) out = *r;
    return r != nullptr;
  }
  void Add(const TRecord& record) {
    if (TRecord* existing = (*this)[GetKey(record)])
      Accumulate(*existing, record);
    else
      list_.push_back(record);
    if (onChanged_) onChanged_();
  }
  void Remove(const TRecord& record) {
    const TKey key = GetKey(record);
    TRecord* existing = (*this)[key];
    if (!existing) return;
    Subtract(*existing, record);
    if (IsValueIsEmpty(*existing))
      for (auto it = list_.begin(); it != list_.end(); ++it)
        if (GetKey(*it) == key) {
          list_.erase(it);
          break;
        }
    if (onChanged_) onChanged_();
  }

 protected:
  virtual TKey GetKey(const TRecord& record) const = 0;
  virtual void Accumulate(TRecord& existing, const TRecord& added) const = 0;
  virtual void Subtract(TRecord& existing, const TRecord& removed) const = 0;
  virtual bool IsValueIsEmpty(const TRecord& record) const = 0;

 private:
  std::vector<TRecord>& list_;
  std::function<void()> onChanged_;
};

// The stock: pieces add up; granted time extends a running period or starts one from now.
class GameBoostersDataWrapper : public ListWrapper<BoosterType, GameBoosterProfile> {
 public:
  GameBoostersDataWrapper(GameBoostersData& data, std::function<int64_t()> now);
  bool IsBoosterOnInfiniteUsage(BoosterType booster);

 protected:
  BoosterType GetKey(const GameBoosterProfile& r) const override { return r.BoosterType; }
  void Accumulate(GameBoosterProfile& a, const GameBoosterProfile& b) const override;
  void Subtract(GameBoosterProfile& a, const GameBoosterProfile& b) const override;
  bool IsValueIsEmpty(const GameBoosterProfile& a) const override;

 private:
  std::function<int64_t()> now_;
};

class GameBoostersManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;
  using ConfigSource = std::function<std::shared_ptr<const GameBoostersConfig>()>;
  using BoosterStatusList = std::vector<std::pair<BoosterType, BoosterGameStatus>>;
  // Every booster value in listing order: tornado, wild cards, extra cards, then None.
  static const std::vector<BoosterType>& AllBoosterTypes();

  // What a booster view shows of one booster: its stock record (an empty one when the player has
  // none) and its status for the next level, asked anew at each call.
  struct GameBoosterViewData {
    GameBoosterProfile Profile;
    std::function<BoosterGameStatus()> GetStatus;
    Platform::Event<>* BoostersInUseChangeEvent = nullptr;
  };

  void SetDataManager(Corvanta::Core::Structure::IAppModule* dataManager) { dataManager_ = dataManager; }
  void SetProfileSource(ProfileSource source) { profile_ = std::move(source); }
  void SetConfigSource(ConfigSource source) { config_ = std::move(source); }
  void SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* analytics);
  // The draw of the prolong-session bonus (tests fix it).
  void SetRandomSeed(uint32_t seed) { random_.seed(seed); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  // The first record, the unlock pass, the selection rebuilt from the stock, the tick subscribed.
  Platform::Routine Init() override;
  void OnDestroy() override;

  // Whether a reward type carries a booster (pieces or minutes of a period).
  static bool IsRewardBooster(RewardTypes type);
  static bool IsRewardBoosterAmount(RewardTypes type);
  static bool IsRewardBoosterTime(RewardTypes type);
  static RewardTypes GetRewardTypeByBoosterType(BoosterType booster, bool time);

  // The stock record of a booster, if any.
  const GameBoosterProfile* TryGetBoosterProfile(BoosterType booster) const;
  BoosterProfileStatus GetBoosterProfileStatus(BoosterType booster) const;
  BoosterGameStatus GetBoosterGameStatus(BoosterType booster) const;
  // The level at which the booster unlocks (0 when it has no unlock entry), shifted for players who
  // already had progress when the boosters first ran.
  int32_t GetLevelBoosterUnlocked(BoosterType booster) const;

  // Selects or deselects a booster for the next level; false when nothing changed (locked, no stock,
  // or a running period, which cannot be deselected). With notify the stock's IsSelected follows.
  bool ToggleBoosterUse(BoosterType booster, bool notify);
  // Accumulates a stock record (saved); a running period selects the booster.
  void AddBooster(const GameBoosterProfile& added, bool notify);
  // Adds the booster a reward carries and sends "getBooster" with the caller's source. Returns the
  // increment (not the merged stock record); a reward type that carries no booster adds nothing and
  // answers a record of booster None (logged).
  GameBoosterProfile AddBoosterFromReward(const RewardData& reward, const std::string& from, bool notify);
  // Takes pieces (and, with time >= 1, shortens the period); an emptied record leaves the stock.
  void RemoveBooster(BoosterType booster, int32_t amount, int64_t time);

  // The selection for the next level, in the order selected (InUse or Infinite).
  const BoosterStatusList& BoostersInUse() const { return boostersInUse_; }
  // Puts a booster into the selection with a status (InUse or Infinite) or takes it out (any other
  // status), as the developer panel does; raises BoostersInUseChangeEvent.
  void SetBoosterStatus(BoosterType booster, BoosterGameStatus status);
  void ClearSelection();
  // The boosters of the last started level, which the round reads.
  const std::vector<BoosterType>& CachedBoostersForGameUse() const { return cachedBoostersForGameUse_; }
  // Takes the selection into use for the level being started: caches it for the round, counts one
  // more level with each booster and uses one piece of each that is not infinite. The selection
  // itself stays until the next refresh.
  void ApplySelectedBoosters();

  std::vector<GameBoosterViewData> GetBoosterViewData();
  int32_t GetPurchaseBoosterAmount() const;
  const std::vector<GameBoosterProfile>& GetEarlyRewardedBoosters() const { return earlyRewarded_; }
  void CleanEarlyRewardedBoosters() { earlyRewarded_.clear(); }
  // Per booster the minutes of its running period and its pieces, keyed by reward type names.
  std::map<std::string, int64_t> GetGameStatusData() const;

  // The prolong-session bonus: a timed booster hidden in the level for a player short of coins.
  bool TryToSetupPendingProlongSessionReward(bool isCoinsEnough, RewardData& reward);
  // Stores the bonus booster once the player found it in the level.
  void SavePendingProlongSessionReward();
  bool NeedToShowPendingProlongSessionReward() const;
  GameBoosterProfile ApplyPendingProlongSessionBooster();

  // Once a second: boosters without stock leave the selection, ended periods with pieces left go
  // back to InUse.
  void OnSecondPassed();
  // At start-up and after every screen change: the unlock pass.
  void OnScreenChanged();
  void RefreshBoostersInUse();

  Platform::Event<> BoostersInUseChangeEvent;
  Platform::Event<const GameBoosterProfile&> OnBoosterAdded;

  std::string ClassName() const override { return "GameBoostersManager"; }

 private:
  std::shared_ptr<UserProfileData> Profile() const { return profile_ ? profile_() : nullptr; }
  GameBoostersData* Record() const;
  std::shared_ptr<const GameBoostersConfig> Config() const;
  void UnlockPass();
  void SendBoosterEvent(const std::string& type, int32_t amount, const std::string& from);
  BoosterGameStatus* InUse(BoosterType booster);

  Corvanta::Core::Structure::IAppModule* dataManager_ = nullptr;
  ProfileSource profile_;
  ConfigSource config_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  BoosterStatusList boostersInUse_;
  std::vector<BoosterType> cachedBoostersForGameUse_;
  std::vector<GameBoosterProfile> earlyRewarded_;
  bool prolongBonusGiven_ = false;
  BoosterType pendingProlongReward_ = BoosterType::None;
  Platform::HandlerId secondTick_ = 0;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace Tillbrook::Game

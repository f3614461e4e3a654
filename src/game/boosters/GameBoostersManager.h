#pragma once
// The pre-level boosters as the level start uses them: the boosters selected for the next level,
// their use at the level start (counted in the profile) and the list the round reads.
//
// Boosters granted as rewards are added to the stock (pieces, or a time period that extends a
// running one), saved at once and reported as "getBooster". Unlocking, purchases, the once-a-second
// refresh of the selection and the prolong-session bonus join with the booster feature; until then
// a level starts with the boosters selected here (none unless a caller selects one) and no
// prolong-session bonus is given.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/BoosterTypes.h"
#include "data/EventRecords.h"
#include "data/ProfileSubRecords.h"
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

class GameBoostersManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;
  using BoosterStatusList = std::vector<std::pair<BoosterType, BoosterGameStatus>>;

  void SetDataManager(Corvanta::Core::Structure::IAppModule* dataManager) { dataManager_ = dataManager; }
  void SetProfileSource(ProfileSource source) { profile_ = std::move(source); }
  void SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* analytics);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;

  // Whether a reward type carries a booster (pieces or minutes of a period).
  static bool IsRewardBooster(RewardTypes type);
  static bool IsRewardBoosterAmount(RewardTypes type);
  static bool IsRewardBoosterTime(RewardTypes type);
  // Adds the booster a reward carries to the stock, saved at once, and sends "getBooster" with the
  // caller's source. Returns the increment (not the merged stock record); a reward type that
  // carries no booster adds nothing and answers a record of booster None (logged).
  GameBoosterProfile AddBoosterFromReward(const RewardData& reward, const std::string& from, bool notify);
  // Accumulates a stock record: pieces add up, granted time extends a running period or starts a
  // new one from now.
  void AddBooster(const GameBoosterProfile& added, bool notify);
  // The stock record of a booster, if any.
  const GameBoosterProfile* TryGetBoosterProfile(BoosterType booster) const;

  // The selection for the next level, in the order selected (InUse or Infinite).
  const BoosterStatusList& BoostersInUse() const { return boostersInUse_; }
  // Selects (or, with a status other than InUse or Infinite, deselects) a booster for the next
  // level; raises BoostersInUseChangeEvent.
  void SetBoosterStatus(BoosterType booster, BoosterGameStatus status);
  void ClearSelection();
  // The boosters of the last started level, which the round reads.
  const std::vector<BoosterType>& CachedBoostersForGameUse() const { return cachedBoostersForGameUse_; }

  // Takes the selection into use for the level being started: caches it for the round and counts
  // one more level with each booster in the profile.
  void ApplySelectedBoosters();
  // A timed booster reward for a player short of coins; none while the bonus is not available.
  bool TryToSetupPendingProlongSessionReward(bool isCoinsEnough, RewardData& reward);
  // Stores the bonus booster once the player found it in the level.
  void SavePendingProlongSessionReward();

  Platform::Event<> BoostersInUseChangeEvent;
  Platform::Event<const GameBoosterProfile&> OnBoosterAdded;

  std::string ClassName() const override { return "GameBoostersManager"; }

 private:
  Corvanta::Core::Structure::IAppModule* dataManager_ = nullptr;
  ProfileSource profile_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  BoosterStatusList boostersInUse_;
  std::vector<BoosterType> cachedBoostersForGameUse_;
};

}  // namespace Tillbrook::Game

#pragma once
// The star wheel's module. Rounds add their stars (AddStars); when the map opens, its presenter asks
// what to show (NeedToShow) and ShowRouletteProgress queues the badge and dialog steps; the dialogs
// draw a prize from the weighted table, store it as pending when the wheel spins, and grant it on
// collect (ApplyReward), which starts the next wheel.
//
// A paid spin is a purchase of the product "paid_wheel_of_fortune". Its entitlement is recorded by
// the market's success path (OnPaidSpinPurchased, called for every confirmed purchase of the
// product, also one confirmed after the dialog closed or after a restart): the paid prize is drawn
// and stored as pending at once, so that the map shows it at the next visit and no paid spin is
// lost.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/RouletteRecords.h"
#include "data/SerializableDictionary.h"
#include "map/progress/RouletteConfig.h"
#include "map/progress/RouletteRewardModels.h"
#include "platform/engine/Math.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

class ActionManager;
class UserProfileData;
class WheelOfFortuneForAdMediator;

using RouletteRewardModels = SerializableDictionary<RouletteRewardType, std::shared_ptr<RouletteRewardModel>>;

// What the level-end dialog's wheel badge shows (the wheel's part of the win dialog's data).
struct RouletteLevelEndBadgeData {
  std::string badgeName;
  std::int32_t prevMultiplier = 0;
  std::int32_t newMultiplier = 0;
  std::int32_t additionalData = 0;  // the target
};

class RouletteManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* LEVEL_END_BADGE_NAME = "WheelOfFortuneLevelEndBadge";
  static constexpr const char* kWheelBundle = "wheel_of_fortune";
  static constexpr std::int32_t BadgePriority = 0;
  // Draws before a table that yields nothing is taken for a configuration error.
  static constexpr int kMaxDraws = 64;
  // The prize of a table that yields nothing.
  static constexpr RouletteRewardType kFallbackReward = RouletteRewardType::CoinsSmall;

  struct Services {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    // The delivered configuration (none: the defaults, which have no wheel).
    std::function<std::shared_ptr<RouletteConfig>()> config;
    std::function<ActionManager*()> actionQueue;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
    // Whether the album event is the running meta-game event.
    std::function<bool()> albumEventRuns;
    // The running harvest's speed-up factor; none, or a negative factor, while no harvest runs
    // (the harvest prize then cannot be drawn).
    std::function<float()> harvestSpeedUpFactor;
    // Loads and unloads the wheel's art bundle around its dialogs.
    std::function<void(const std::string& bundle, std::function<void()> loaded)> loadBundle;
    std::function<void(const std::string& bundle)> unloadBundle;
    std::function<void()> saveProgressOnCloud;
    // Asks the app rater, which may queue its dialog behind the wheel (none: no rater).
    std::function<void()> askRater;
    // Whether the store can sell the paid spin now; none: it cannot.
    std::function<bool()> paidSpinOnSale;
    // The rewarded ad that doubles a free spin's prize.
    std::shared_ptr<WheelOfFortuneForAdMediator> adPlacement;
    std::vector<Corvanta::Core::Structure::IAppModule*> dependencies;
  };

  void SetServices(Services services) { services_ = std::move(services); }
  WheelOfFortuneForAdMediator* AdPlacement() const { return services_.adPlacement.get(); }
  void SetGrants(RouletteGrants grants) { grants_ = std::make_shared<RouletteGrants>(std::move(grants)); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return services_.dependencies; }
  Platform::Routine Init() override;
  std::string ClassName() const override { return "RouletteManager"; }

  // ---- filling ----
  void AddStars(std::int32_t stars);
  std::int32_t LastStars() const { return lastStars_; }
  std::int32_t InfoDialogStarsAmount() const;

  // ---- the map ----
  bool NeedToShow() const;
  void ShowRouletteProgress(std::function<void()> callback);
  bool IsPaidRouletteAvailable() const;

  // ---- the draw ----
  void CalculateRewards();
  const RouletteRewardModels& RegularRewards() const { return regularRewards_; }
  const RouletteRewardModels& PaidRewards() const { return paidRewards_; }
  // One draw; None when nothing won.
  RouletteRewardType GenerateReward(bool isPaid) const;
  // A drawn kind, never None: after kMaxDraws fruitless draws the configuration error is logged and
  // the fixed fallback prize answers.
  RouletteRewardType GetCurrentRewardType(bool isPaid) const;
  bool CheckRewardAvailable(RouletteRewardType type) const;
  void TryClearPendingRewardIfObsolete();

  // ---- the dialogs ----
  void OnRewardSelected(RouletteRewardType type, bool paid);
  // Grants the collected prize and starts the next wheel. False when the map held no model of the
  // kind (the wheel is completed all the same, as a spun wheel must not be spun again).
  bool ApplyReward(RouletteRewardType type, const std::string& from, const RouletteRewardModels& rewards,
                   Platform::Vector3 position);
  // A watched ad's bonus of the prize of that kind, granted alone: its reward came after the prize
  // itself was collected. False without a model of the kind.
  bool ApplyLateAdBonus(RouletteRewardType type, const RouletteRewardModels& rewards, Platform::Vector3 position);
  void SendAnalyticsEvent(const RouletteRewardModel& model, float timeBeforeSpin, const std::string& wheelType,
                          std::int32_t stopFx);
  // The market's success path for the paid spin's product: draws and stores the paid prize unless
  // one is pending already (a second confirmation of one purchase stores nothing new). Answers
  // the pending paid prize.
  RouletteRewardType OnPaidSpinPurchased();

  // ---- the win dialog ----
  RouletteLevelEndBadgeData AddBadgeToWinDialog(std::int32_t roundStars);

  // ---- developer check ----
  // Draws `draws` free-wheel results other than None and answers each kind's count.
  std::vector<std::pair<RouletteRewardType, std::int64_t>> TestRewardChances(std::int64_t draws) const;

  std::shared_ptr<RadevoRouletteData> RouletteData() const;
  const RouletteConfig& Config() const;

 private:
  // The coins of a prize flying from where it shows to the counter.
  void FlyCoins(std::int32_t amount, Platform::Vector3 position);
  RouletteRewardModels CreateRewardsModels(bool isPaid) const;
  const RouletteRewardsInfoDictionary& RewardsInfo(bool isPaid) const;
  void InitStarsToCompleteValue(RadevoRouletteData& data) const;
  void OnRouletteRewardApplied(RadevoRouletteData& data);
  void ShowComplete(const std::shared_ptr<RadevoRouletteData>& data, std::function<void()> callback);
  void ShowPendingPaidReward(const std::shared_ptr<RadevoRouletteData>& data, std::function<void()> callback);
  void LoadResourcesAndWait(ActionManager& queue);
  void UnloadResourcesAndWait(ActionManager& queue);

  Services services_;
  std::shared_ptr<RouletteGrants> grants_ = std::make_shared<RouletteGrants>();
  std::shared_ptr<RouletteConfig> config_;
  RouletteRewardModels regularRewards_;
  RouletteRewardModels paidRewards_;
  bool isSourceLoaded_ = false;
  std::int32_t startFromLastGameSession_ = 0;
  std::int32_t lastStars_ = 0;
};

}  // namespace Tillbrook::Game

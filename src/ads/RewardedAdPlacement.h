#pragma once
// A rewarded-ad placement: one place in the game where the player may watch an ad. The base binds the
// placement to the handler of its ad unit, to its saved view counters and to its settings, decides
// whether it is available (an ad is ready, the service does not cap it, no show of it is in progress
// and every condition passes), starts a show, counts a rewarded view once and calls the feature back.
//
// A show in progress is kept per placement id, not per object: of two bound objects of one placement,
// only the one that started the show counts its reward and runs its step, and it runs it once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/ConditionCheckers.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {
class RewardedAdsData;
struct AdsSettingsConfig;
struct AdsPlacementSettings;
struct AdsPlacementSettingsLootbox;
struct RewardData;
}  // namespace Tillbrook::Game
namespace Platform {
class RandomGenerator;
}

namespace Corvanta::Ads {
class IAdsModule;
}

namespace Tillbrook::Game {

class BaseAdMediator {
 public:
  // Plays one ad; `done(true)` when it was watched to its end. A handler made of one such step, for
  // a placement no ads module binds (the tools and tests that stand in for the service).
  using AdPlayer = std::function<void(std::function<void(bool watched)> done)>;

  BaseAdMediator() = default;
  virtual ~BaseAdMediator();
  BaseAdMediator(const BaseAdMediator&) = delete;
  BaseAdMediator& operator=(const BaseAdMediator&) = delete;

  virtual std::string PlacementId() const { return "none"; }

  // The module it binds through (kept; the module outlives the placement's binding).
  void SetAdsModule(Corvanta::Ads::IAdsModule* module) { module_ = module; }
  // Binds the placement (again): nothing while the ads module is inactive or has no handler for it.
  void Init();
  // Binds it to a handler made of one play step, with no counters and no conditions.
  void SetAdPlayer(AdPlayer player);
  virtual bool IsAvailable() const;
  // Shows the ad when available; `onSuccess` runs once, on the main thread, after a rewarded view.
  // When not available the player is told that no ad can be shown now.
  virtual void TryWatch(std::function<void()> onSuccess);
  void Clear();
  // The ads module is going: the placement forgets it and its handler (it reports itself unavailable
  // until a module binds it again).
  void Unbind();
  // The developer panel's show: at once, conditions not asked.
  void TestWatch();
  bool CheckConditions() const;
  void ForceUpdateState();
  bool IsBound() const { return handler_ != nullptr; }
  bool InProgress() const;
  const std::shared_ptr<RewardedAdsData>& data() const { return data_; }

  // Raised with the availability whenever it may have changed.
  Platform::Event<bool> StateChanged;

 protected:
  // The conditions of every placement; a concrete placement calls this first, then adds its own.
  virtual void OnInit();
  virtual void OnReward(const std::string& placement);
  virtual void OnFail(const std::string& placement);
  virtual void OnStateChanged(bool isReady);
  virtual bool CheckItCapped() const;
  virtual void OnClear() {}
  virtual void OnClosed();
  void SetInProgress(bool on);
  // An ad is ready for this placement and none of it plays; the conditions aside.
  bool AdReady() const { return handler_ && isAdVideoAvailable_ && !InProgress(); }

  Corvanta::Ads::IAdsModule* module_ = nullptr;
  std::shared_ptr<const AdsSettingsConfig> config_;
  const AdsPlacementSettings* settings_ = nullptr;  // in config_
  std::shared_ptr<RewardedAdsData> data_;
  std::vector<std::unique_ptr<Corvanta::Ads::ConditionCheckers::IConditionChecker>> conditionCheckers_;
  const Corvanta::Ads::ConditionCheckers::TimeConditionChecker* timeConditionChecker_ = nullptr;
  Corvanta::Ads::IAdPlacementHandler* handler_ = nullptr;
  // The feature's step after a rewarded view; run once by OnReward.
  std::function<void()> onSuccessCallback_;

 private:
  void Unsubscribe();

  std::shared_ptr<Corvanta::Ads::IAdPlacementHandler> ownHandler_;  // SetAdPlayer's
  Corvanta::Ads::TextSubscription onRewardSub_, onFailSub_;
  Corvanta::Ads::PlainSubscription onCloseSub_;
  std::shared_ptr<Corvanta::Subscription<bool>> onAvailableSub_;
  std::vector<Platform::Subscription> moduleSubs_;
  bool isAdVideoAvailable_ = false;
};

// The star wheel's placement: a watched ad doubles the prize of a free spin.
class WheelOfFortuneForAdMediator : public BaseAdMediator {
 public:
  std::string PlacementId() const override { return "Wheel"; }
};

// The won round's placement: a watched ad adds this share of the round's coins on top of them, at
// most `MaxViewPerSession` times a play session.
class AdditionalRewardForAdMediator : public BaseAdMediator {
 public:
  static constexpr const char* kPlacementId = "BonusReward";
  // The share the ad settings give when they say nothing else.
  static constexpr float kDefaultMultiplier = 0.2f;
  std::string PlacementId() const override { return kPlacementId; }

  float Multiplier() const { return multiplier_; }
  void SetMultiplier(float multiplier) { multiplier_ = multiplier; }

 protected:
  void OnInit() override;

 private:
  float multiplier_ = kDefaultMultiplier;
};

// The harvest's placement: a watched ad multiplies the harvest's coins by `Multiplier`.
class DoubleHarvestAdPlacement : public BaseAdMediator {
 public:
  static constexpr const char* kPlacementId = "HarvestX2";
  static constexpr float kDefaultMultiplier = 2.0f;
  std::string PlacementId() const override { return kPlacementId; }
  float Multiplier() const { return multiplier_; }

 protected:
  void OnInit() override;

 private:
  float multiplier_ = kDefaultMultiplier;
};

// The round's placement of cards for an ad: one view adds `ExtraCards()` cards to the empty deck, at
// most `MaxTimesPerGame()` times a round and `MaxViewPerSession` times a play session. Both counts
// are 0 until the placement is bound to its settings.
class ExtraCardsForAdMediator : public BaseAdMediator {
 public:
  static constexpr const char* kPlacementId = "ExtraCards";
  std::string PlacementId() const override { return kPlacementId; }
  std::int32_t ExtraCards() const { return extraCards_; }
  std::int32_t MaxTimesPerGame() const { return maxTimesPerGame_; }
  // A player who never paid is offered the ad; a paying one only when their coins do not cover the
  // level's price and the current price of added cards, so that they cannot pay to go on.
  static bool IsAvailableForCase(std::int32_t purchases, std::int64_t coins, std::int64_t levelPrice, std::int64_t addCardsPrice);

 protected:
  void OnInit() override;

 private:
  std::int32_t extraCards_ = 0;
  std::int32_t maxTimesPerGame_ = 0;
};

// The market's lootbox for an ad: a watched ad pays a reward drawn from the settings' tables (or the
// jackpot at the listed views ever), shown in a chest. It stays offered while the views of its
// period are used up (the market's card then counts down to the next period); the HUDs' ad icons
// follow `IsAvailableIcon`, which asks every condition.
class LootboxForAdMediator : public BaseAdMediator {
 public:
  static constexpr const char* kPlacementId = "Lootbox";
  static constexpr const char* kRewardSource = "AdvertisementLootbox";
  // Shows the drawn rewards to the player, who collects them (the chest dialog).
  using RewardPresenter = std::function<void(std::vector<RewardData> rewards)>;

  std::string PlacementId() const override { return kPlacementId; }
  // An ad is ready and every condition but the period's passes.
  bool IsAvailable() const override;
  bool IsAvailableIcon() const { return BaseAdMediator::IsAvailable(); }
  // Views left in the period (below 0 when more were counted than the period allows).
  std::int32_t GetCounterValue() const;
  bool IsTimerVisible() const { return GetCounterValue() < 1; }
  // Seconds until the period's views come back.
  std::int64_t GetNextPeriodStartSeconds() const;
  // Draws the reward of the view just rewarded and hands it to the presenter.
  void ShowReward();
  void SetRewardPresenter(RewardPresenter presenter) { presenter_ = std::move(presenter); }
  // The draws' source; none: the game's one generator.
  void SetRandom(Platform::RandomGenerator* random) { random_ = random; }

  // The reward of a view: the jackpot when `showCountTotal` is one of the jackpot views, else one
  // row of one of the two tables (each drawn with even odds), by weight.
  static std::vector<RewardData> GetRewardItem(const AdsPlacementSettingsLootbox& settings, std::int32_t showCountTotal,
                                               Platform::RandomGenerator& random);

  // Raised with `IsAvailableIcon()` whenever the availability may have changed.
  Platform::Event<bool> MarketIconStateChanged;

 protected:
  void OnStateChanged(bool isReady) override;
  void OnReward(const std::string& placement) override;

 private:
  const AdsPlacementSettingsLootbox* LootboxSettings() const;
  RewardPresenter presenter_;
  Platform::RandomGenerator* random_ = nullptr;
};

}  // namespace Tillbrook::Game

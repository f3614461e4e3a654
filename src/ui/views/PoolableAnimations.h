#pragma once
// Pooled effect views: a view that lives in a pool of reusable instances (a pop-up over a card,
// flying points), and the factory that makes them from object templates, warms them up when a
// screen starts and sizes each pool from its configuration asset.
//
// A new instance goes to its pool as soon as it knows it; the factory hands it out of the pool
// active and it goes back, deactivated, when it is destroyed or put back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseViewFactory.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

class PoolableAnimation : public EventableAnimation, public Corvanta::Core::ResourceManagement::PoolableView<PoolableAnimation> {
 public:
  using Pool = Corvanta::Core::ResourceManagement::PoolList<PoolableAnimation>;
  std::string ClassName() const override { return "PoolableAnimation"; }

  void SetPool(std::shared_ptr<Pool> pool) override;
  // A newly made instance goes to its pool at once.
  virtual void OnSetPool() { RemoveToPool(); }
  void Destroy() override;
  // Shown once so that its first real use costs nothing; a frame step later (on the host) it is
  // hidden and back in its pool.
  void WarmUp(const RoutineHostHandle& host);
  // Called on warm-up while shown (flying points make their particles emit once) and a frame later.
  virtual void OnWarmUpShown() {}
  virtual void OnWarmUpEnded() {}

 private:
  Platform::Routine WarmUpEnd();
};

// How many instances of each template a screen makes at its start (one when the name is absent or
// mapped to 0 or less).
class PoolableObjectsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(PoolableObjectsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  StringToIntDictionary PoolRange;

  template <class V>
  void Fields(V& v) {
    TB_F(PoolRange);
  }
};

class PoolableAnimationsFactory : public Corvanta::Core::ResourceManagement::BaseViewFactory<PoolableAnimation> {
 public:
  using Config = PoolableObjectsConfig;
  using Link = Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::ObjectTemplate>;
  static constexpr int32_t kDefaultPoolSize = 1;

  // The template names of the pooled effect views.
  static constexpr const char* GameXpGain = "GameXpGain";
  static constexpr const char* BombFlyingCoins = "BombFlyingCoins";
  static constexpr const char* PvpFlyingCoins = "PvpFlyingCoins";
  static constexpr const char* PvpFlyingStars = "PvpFlyingStars";
  static constexpr const char* CardCoins = "CardCoins";
  static constexpr const char* CardApple = "CardApple";
  static constexpr const char* FlyingStars = "FlyingStars";
  static constexpr const char* CardFlyingCoins = "CardFlyingCoins";
  static constexpr const char* RadevoStreakFlyingCoins = "RadevoStreakFlyingCoins";
  static constexpr const char* GameFlyingCoins = "GameScreenFlyingCoins";
  static constexpr const char* BonusForUnusedCard = "BonusForUnusedCard";
  static constexpr const char* FlyingCoins = "FlyingCoins";
  static constexpr const char* PiggyBankFlyingCoins = "PiggyBankFlyingCoins";
  static constexpr const char* FlyingFreeSpin = "FlyingFreeSpin";
  static constexpr const char* PiggyBankFlyingAndReboundCoins = "PiggyBankFlyingAndReboundCoins";
  static constexpr const char* LevelMapFlyingStars = "LevelMapFlyingStars";
  static constexpr const char* LevelMapFlyingAlbumCard = "LevelMapFlyingAlbumCard";
  static constexpr const char* GUIBetManager = "GUIBetManagerMap";
  static constexpr const char* PlayButtonMapElement = "PlayButtonMapElement";
  static constexpr const char* MainXpGain = "MainXpGain";

  // `loadConfig` reads the pool sizes (asked once, when the first template is added); none or an
  // answer of none: no template is allowed.
  PoolableAnimationsFactory(std::string configPath, std::string assetType, std::function<std::shared_ptr<Config>()> loadConfig);

  std::string AssetType() const override { return assetType_; }
  bool DontDestroyPackage() const override { return true; }
  const std::string& configPath() const { return configPath_; }
  // Adds the template only when the configuration names it.
  void AddAsset(const std::string& key, const Link& assetLink) override;
  // Adds the template built by the registered builder of this asset type and name, with the
  // builder's own numbers (when no bundle lists it).
  void AddBuiltTemplate(const std::string& name);
  bool IsAllowed(const std::string& name) const;
  // Where idle instances wait (the resource module's node when the factory is registered there).
  void SetPoolContainer(Platform::SceneObject* container);
  int32_t GetPoolSize(const std::string& key) const;
  // Fills and warms up the pools, once per screen start: a factory that has as many pools as
  // allowed names is filled already.
  void InitPool(const RoutineHostHandle& host);
  // An instance of the name under the parent, active, taken from its pool (made first when the
  // pool is empty); the dummy view for a name that was not added.
  PoolableAnimation* CreateAnimation(const std::string& name, Platform::SceneObject* parent, bool setZeroPosition = true);

 private:
  void LoadConfig();
  std::string configPath_;
  std::string assetType_;
  std::function<std::shared_ptr<Config>()> loadConfig_;
  std::shared_ptr<Config> config_;
  bool configAsked_ = false;
  std::vector<std::string> allowed_;
};

}  // namespace Tillbrook::Game

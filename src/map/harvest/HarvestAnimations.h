#pragma once
// The harvest's animations on the map: the queue of the harvest's steps, the factory that makes
// each step's animation, the growth step, the collection step, and the containers that fly the
// pictures of the crops and of a coin from the map into the coins counter when the harvest is
// collected. The pictures are placeholder looks (a coloured disc per crop, a gold disc for the
// coin) until the crop art comes with the map's crop bundles.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/harvest/CropsAssetsConfig.h"
#include "map/harvest/HarvestAction.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "resources/BaseFactory.h"
#include "round/animation/BaseAnimationManager.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class AccountantManager;
class GUILevelMapHUD;
class RadevoLevelMap;
class UserLevelMapData;

// The crop pictures by id: 0 is the coin, every further id a crop; and the crop icon of every
// glade's progress plate. Filled from the "Crops" configurations of the loaded bundles (every bundle
// added rebuilds the lists), or made up for a test.
class CropsAssetFactory : public Corvanta::Core::ResourceManagement::MapFactory<CropsAssetsConfig> {
 public:
  // A placeholder picture of our own: a colour and a shape (the coin a gold disc; the crops take
  // turns through discs, carrots, diamonds and boxes).
  struct Particle {
    Platform::Color color;
    float size = 54;
    Platform::SpriteShape shape = Platform::SpriteShape::Ellipse;
  };
  // `crops`: the number of made-up crop pictures after the coin (none: only what bundles bring).
  explicit CropsAssetFactory(int32_t crops = 0);

  std::string AssetType() const override { return CropsAssetsConfig::kAssetType; }
  bool DontDestroyPackage() const override { return true; }
  // Every configuration delivered is taken at once; a bundle loaded later takes its own too.
  void AddAsset(const std::string& key, const Corvanta::Core::ResourceManagement::AssetLink<CropsAssetsConfig>& link) override;
  void AddedNewPackage() override { PrepareAtlass(); }
  // Takes the pictures of every loaded configuration (a later one replaces an id), in id order.
  void PrepareAtlass();
  // Adds one configuration's pictures and icons.
  void AddConfig(const CropsAssetsConfig& config);

  // The picture of that id, or none beyond the list.
  std::optional<Particle> GetParticle(int32_t id) const;
  std::optional<Particle> GetParticleCoin() const { return GetParticle(0); }
  // The crop icon of a glade, or none.
  std::optional<Particle> GetProgressBarSprite(int32_t id) const;
  size_t Count() const { return particles_.size(); }

 private:
  std::map<int32_t, Particle> textures_;
  std::map<int32_t, Particle> icons_;
  std::vector<Particle> particles_;
};

// One flight of pictures from the container's start point to its target (the coins counter).
// Each picture that arrives calls the trigger callbacks; the container's animation completes when
// the last one has arrived.
class HarvestFlyingRewardsContainer : public Platform::Component {
 public:
  std::string ClassName() const override { return "HarvestFlyingRewardsContainer"; }

  // Raised once per flight, when its last picture has arrived.
  Platform::Event<> OnAnimationCompleted;

  void Inject(Platform::Handle<Platform::SceneObject> target, std::shared_ptr<const CropsAssetFactory> crops);
  Platform::HandlerId AddTriggerCallback(std::function<void()> callback) { return triggers_.Add(std::move(callback)); }
  void RemoveTriggerCallback(Platform::HandlerId id) { triggers_.Remove(id); }
  void Hide();
  void Destroy() { Hide(); }

  bool IsPlaying() const { return flying_ > 0; }
  size_t FlyingCount() const { return static_cast<size_t>(flying_); }

 protected:
  void Fly(const std::vector<CropsAssetFactory::Particle>& pictures);

  Platform::Handle<Platform::SceneObject> target_;
  std::shared_ptr<const CropsAssetFactory> crops_;

 private:
  Platform::Event<> triggers_;
  std::vector<Platform::Handle<Platform::SceneObject>> pictures_;
  int flying_ = 0;
};

// The HUD's two containers: the crops of the completed glades up to the highest glade in view fly
// from the left, those beyond it from the right.
class HarvestExtraFlyingRewardsContainer : public HarvestFlyingRewardsContainer {
 public:
  std::string ClassName() const override { return "HarvestExtraFlyingRewardsContainer"; }
  std::vector<CropsAssetFactory::Particle> Sprites;

  void SetLeftExtraHarvest(const std::vector<int32_t>& gladeIds, int32_t gladeIdLessThan);
  void SetRightExtraHarvest(const std::vector<int32_t>& gladeIds, int32_t gladeIdMoreThan);
  // Nothing when there is nothing to fly (answers whether a flight started).
  bool ShowRewards();
};

class HarvestProgressAnimation : public BaseAnimation {
 public:
  HarvestProgressAnimation(HarvestProgressAnimationData data, Platform::Handle<RadevoLevelMap> map, RoutineHostHandle host);
  std::string_view ClassName() const override { return "RadevoHarvestProgressAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  HarvestProgressAnimationData data_;
  Platform::Handle<RadevoLevelMap> map_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

// The flight of a collection. It completes when every container that flies has landed, at once
// when none has anything to fly, so the harvest's queue never waits on pictures that are not there.
class HarvestCollectAnimation : public BaseAnimation {
 public:
  struct Parts {
    Platform::Handle<RadevoLevelMap> map;
    Platform::Handle<HarvestExtraFlyingRewardsContainer> left;
    Platform::Handle<HarvestExtraFlyingRewardsContainer> right;
    AccountantManager* ledger = nullptr;
    // The complete glades of the chain, in storage order.
    std::function<std::vector<int32_t>()> completedGladeIds;
    // Lets the counter show the coins held back for the flight (when it lands or is cut short).
    std::function<void()> releaseCoins;
  };
  HarvestCollectAnimation(HarvestCollectAnimationData data, Parts parts);
  std::string_view ClassName() const override { return "RadevoHarvestCollectAnimation"; }
  void OnInitialStart() override;
  bool CoinCounterUpdated() const { return counterUpdated_; }

 protected:
  void DoDestroy() override;

 private:
  void AnimateCoinCounter();
  void OnContainerDone();
  void Unhook();
  HarvestCollectAnimationData data_;
  Parts parts_;
  int playing_ = 0;
  bool counterUpdated_ = false;
  Platform::HandlerId leftDone_ = 0, rightDone_ = 0, leftTrigger_ = 0, rightTrigger_ = 0;
};

class HarvestAnimationFactory : public IAnimationFactory {
 public:
  HarvestAnimationFactory(RoutineHostHandle host, HarvestCollectAnimation::Parts parts);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}

 private:
  RoutineHostHandle host_;
  HarvestCollectAnimation::Parts parts_;
};

class HarvestAnimationManager : public BaseAnimationManager<HarvestAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

}  // namespace Tillbrook::Game

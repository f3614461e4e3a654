#pragma once
// The harvest on the map screen for one visit: the harvest manager, the harvest's own animation
// queue and factory, the button on the HUD and the two flying-reward containers that carry the
// crops and the coin into the coins counter. The map screen makes it once its HUD and queues
// exist and destroys it when the map is left.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/AnimalDecoration.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestAnimations.h"
#include "map/harvest/HarvestSectors.h"
#include "map/harvest/RadevoHarvestManager.h"

namespace Tillbrook::Game {

class BuffPresenterBase;

class HarvestMapFeature : public MapScreenFeature, public IMapHarvest {
 public:
  // What the harvest reaches of the rest of the game; the composition root fills it.
  struct Services {
    std::function<std::shared_ptr<UserHarvestData>()> harvest;
    std::function<int64_t()> now;
    std::function<int32_t()> baseCoins;
    std::function<float()> buffMultiplier;
    std::function<BuffsManager*()> buffs;      // none: no buff is shown
    std::function<int32_t()> lastPlayedLevel;  // reported with a building's growth
    std::function<AccountantManager*()> ledger;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
    std::function<Corvanta::Notifications::INotificationManager*()> notifications;
    std::function<std::vector<std::shared_ptr<UserLevelMapData>>()> levelMaps;
    DoubleHarvestForAdMediator::Network adNetwork;
    // The final rewards of a glade (the glade balance), and the map shown.
    std::function<std::vector<RewardData>(int32_t gladeId)> finalRewards;
    std::function<int32_t()> currentMapId;
    // The crop art of the loaded bundles; none: no crop pictures fly.
    std::shared_ptr<CropsAssetFactory> crops;
    std::function<void()> saveProgressOnCloud;
  };

  HarvestMapFeature(RadevoLevelMapScreen& screen, Services services);
  ~HarvestMapFeature() override;

  IMapHarvest* Harvest() override { return this; }
  void OnLanguageChanged() override {
    if (GUIRadevoHarvestButton* b = button_.get()) b->RefreshTexts();
  }
  // The running harvest buff's dialog and sticker presenters.
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override;
  // The map's entry pass: the harvest's state, shown idle, and the crops growing up to their stars.
  void ShowHarvestProgress(bool idle, const std::string& progressContext) override;
  bool WasGladeCompleted() const override { return manager_ && manager_->WasGladeCompleted(); }
  std::shared_ptr<IBaseDialogMediator> GetGladeCompletedDialogMediator(
      const std::shared_ptr<UserGladeData>& userGladeData) override;
  void TryCollectHarvest() override {
    if (manager_) manager_->TryCollectHarvest();
  }
  Platform::Button* HarvestButton() const override;
  bool IsHarvestReady() const override;
  void ShowOnLearning() override {
    if (GUIRadevoHarvestButton* b = button_.get()) b->ShowOnLearning();
  }
  void Destroy() override;

  RadevoHarvestManager* manager() const { return manager_.get(); }
  GUIRadevoHarvestButton* button() const { return button_.get(); }
  HarvestAnimationManager* animationManager() const { return animationManager_.get(); }
  HarvestExtraFlyingRewardsContainer* leftContainer() const { return left_.get(); }
  HarvestExtraFlyingRewardsContainer* rightContainer() const { return right_.get(); }
  // The growing sector of the glade: crops or trees (none for a glade the map does not show).
  BaseHarvestSector* Sector(int32_t gladeId) const;
  HarvestPlants* SectorOf(int32_t gladeId) const { return dynamic_cast<HarvestPlants*>(Sector(gladeId)); }
  // The animal on the glade (none for a glade the map does not show).
  IdleToActiveAnim* AnimalOf(int32_t gladeId) const;
  bool GrowthShown() const { return growthShown_; }

 private:
  Services services_;
  // The map's answer to whether a dialog covers it: the animals then start no hop (an ambient
  // motion under a veil that would keep a window at rest turning).
  std::function<bool()> coveredByDialog_;
  std::shared_ptr<CropsAssetFactory> crops_;
  std::unique_ptr<RadevoHarvestManager> manager_;
  std::unique_ptr<HarvestAnimationManager> animationManager_;
  Platform::Handle<GUIRadevoHarvestButton> button_;
  Platform::Handle<HarvestExtraFlyingRewardsContainer> left_;
  Platform::Handle<HarvestExtraFlyingRewardsContainer> right_;
  Platform::Handle<RadevoLevelMapHUD> hud_;
  std::vector<std::pair<int32_t, Platform::Handle<BaseHarvestSector>>> sectors_;
  std::vector<std::pair<int32_t, Platform::Handle<IdleToActiveAnim>>> animals_;
  RoutineHostHandle host_;
  Platform::RoutineHandle growth_;
  bool growthShown_ = false;
  Platform::Routine ShowGrowth();
  bool destroyed_ = false;
  std::vector<std::shared_ptr<BuffPresenterBase>> buffPresenters_;
};

}  // namespace Tillbrook::Game

#pragma once
// Progress on the map as queued map actions: the round's stars fly from the drop point into the
// current glade, its progress bar fills and its building grows, its middle reward comes when due,
// and after a completed glade the map scrolls to the new current glade and unlocks it. Only queues:
// the map's effect factory plays each action, in queue order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/MapAnimationFactory.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "round/animation/FlyingPoints.h"

namespace Tillbrook::Game {

class ActionManager;
class Glade;
class MapMoveManager;
class RadevoLevelMap;
class RadevoLevelMapHUD;
class UserGladeData;
class UserProfileData;

class IBaseDialogMediator;

class RadevoLevelMapActionManager {
 public:
  RadevoLevelMapActionManager(ActionManager* actionManager, Platform::Handle<RadevoLevelMapHUD> hud,
                              Platform::Handle<RadevoLevelMap> map, std::shared_ptr<UserProfileData> profile);

  void ShowGladeProgressAnimation(Glade* currentGlade, bool wasGladeCompleted, int32_t starsFromLevel,
                                  Platform::SceneObject* dropPositionTransform);
  // The glade's middle reward when it is due: a pause, the plate's clip and the reward dialog, once a
  // visit.
  void TryShowMiddleReward(Glade* currentGlade);
  void OnGladeMiddleRewardApplied(Glade* currentGlade);
  void ShowGladeUnlockAnimation(const std::shared_ptr<UserGladeData>& currentGladeData);
  void SetGladeUnlocked(const std::shared_ptr<UserGladeData>& currentGladeData);
  void Destroy();

  bool middleRewardQueued() const { return middleRewardDialogMediator_ != nullptr; }
  const std::shared_ptr<IBaseDialogMediator>& middleRewardDialogMediator() const { return middleRewardDialogMediator_; }
  bool progressShown() const { return progressShown_; }

 private:
  LevelMapFlyingpointsAnimation::Data GetData(Glade* glade, int32_t stars, Platform::SceneObject* dropTransform,
                                              bool showMiddleReward);
  void ShowProgress(Glade* glade);
  Glade* NewCurrentGlade() const;

  ActionManager* actionManager_;
  Platform::Handle<RadevoLevelMapHUD> guiLevelMapHud_;
  Platform::Handle<RadevoLevelMap> map_;
  std::shared_ptr<UserProfileData> profile_;
  bool progressShown_ = false;
  std::shared_ptr<IBaseDialogMediator> middleRewardDialogMediator_;
};

}  // namespace Tillbrook::Game

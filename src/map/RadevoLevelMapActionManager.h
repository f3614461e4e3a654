#pragma once
// Progress on the map as queued map actions: the round's stars fly from the drop point into the
// current glade, its progress bar fills and its building grows, its middle reward comes when due,
// and after a completed glade the map scrolls to the new current glade and unlocks it. Only queues:
// the map's effect factory plays each action, in queue order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/animation/RoundAnimationFactories.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class ActionManager;
class Glade;
class MapMoveManager;
class RadevoLevelMap;
class RadevoLevelMapHUD;
class UserGladeData;
class UserProfileData;

// The map's action types (each with its descriptor in the .cpp).
struct MapActionTypes {
  static constexpr const char* FLYING_LEVEL_MAP_STARS = "FLYING_LEVEL_MAP_STARS";
  static constexpr const char* SHOW_BUILDING_PROGRESS = "SHOW_BUILDING_PROGRESS";
  static constexpr const char* SHOW_GLADE_MIDDLE_REWARD_ANIMATION = "SHOW_GLADE_MIDDLE_REWARD_ANIMATION";
  static constexpr const char* FOCUS_ON_GLADE = "FOCUS_ON_GLADE";
  static constexpr const char* SHOW_GLADE_UNLOCK_ANIMATION = "SHOW_GLADE_UNLOCK_ANIMATION";
  static constexpr const char* SHOW_GLADE_PROGRESS_ANIMATION = "SHOW_GLADE_PROGRESS_ANIMATION";
  static constexpr const char* SHOW_GLADE_COMPLETE_ANIMATION = "SHOW_GLADE_COMPLETE_ANIMATION";
  static constexpr const char* TRY_SWITCH_MAP = "TRY_SWITCH_MAP";
};

// "TRY_SWITCH_MAP": the map to show next, and whether the player's progress moves on to it.
struct TrySwitchMapData {
  int32_t mapId = 0;
  bool switchMapByProgress = false;
};

// The stars' flight into a glade.
struct LevelMapFlyingpointsAnimation {
  struct Data {
    int32_t points = 0;
    Platform::Vector3 dropPosition;
    Platform::Handle<Platform::SceneObject> dropTransform;
    Platform::Handle<Platform::SceneObject> target;
    std::function<void()> onCollision;  // as stars reach the target
    std::function<void()> onTimeout;    // when the flight is over
  };
};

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

  bool middleRewardQueued() const { return _middleRewardDialogMediator != nullptr; }
  const std::shared_ptr<IBaseDialogMediator>& middleRewardDialogMediator() const { return _middleRewardDialogMediator; }
  bool progressShown() const { return _progressShown; }

 private:
  LevelMapFlyingpointsAnimation::Data GetData(Glade* glade, int32_t stars, Platform::SceneObject* dropTransform, bool showMiddleReward);
  void ShowProgress(Glade* glade);
  Glade* NewCurrentGlade() const;

  ActionManager* actionManager_;
  Platform::Handle<RadevoLevelMapHUD> _guiLevelMapHud;
  Platform::Handle<RadevoLevelMap> _map;
  std::shared_ptr<UserProfileData> _profile;
  bool _progressShown = false;
  std::shared_ptr<IBaseDialogMediator> _middleRewardDialogMediator;
};

// The map's effect factory: the shared waits and dialogs of the effects factory, and the map's own
// steps (the stars' flight, the glade's progress and building, its middle reward, the focus and the
// unlock). Art-free steps run their effect and complete; the focus completes when the tween ends.
class MapAnimationFactory : public FXAnimationFactory {
 public:
  // A feature's animations on the map (the star wheel's steps): none for a type it does not know.
  using FeatureCreator = std::function<AnimationPtr(const BaseAction::ActionPtr&)>;

  MapAnimationFactory(RoutineHostHandle host, Platform::Handle<UIHideManager> uiHideManager, MapMoveManager* mover,
                      Platform::Handle<RadevoLevelMap> map);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  // Asked before the map's own steps and the shared effects.
  void AddFeatureCreator(FeatureCreator creator);

 private:
  std::function<AnimationPtr(const BaseAction::ActionPtr&)> extension_;
  MapMoveManager* mover_;
  Platform::Handle<RadevoLevelMap> map_;
  std::vector<FeatureCreator> features_;
};

}  // namespace Tillbrook::Game

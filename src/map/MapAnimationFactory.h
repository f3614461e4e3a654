#pragma once
// The map's vocabulary of animated steps. Everything the level map shows in turn (glade progress,
// flying stars, the zoom of the first start, a map switch, badges, tips, dialogs that wait their
// turn, pauses) is queued as an effect action on the main action queue; this factory turns each
// action type into one animation when the action's turn comes. Dispatch is by the exact type
// string: the map's own steps through one table of rows (MapAnimationFactory.cpp), the steps of
// features above the map through the steps they register (map/MapSteps.h); a type nobody serves
// answers an animation that completes at once, so the queue always moves on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "round/animation/RoundAnimationFactories.h"
#include "tutorial/MapLearning.h"

namespace Tillbrook::Game {

class BackgroundManager;
class FXAction;
class MapAnimationsConfig;
class MapMoveManager;
class RadevoLevelMap;
class RadevoLevelMapHUD;
class RadevoLevelMapScreen;
class SceneLockManager;
class UserProfileData;

// The map's action types (each with its descriptor in MapAnimationFactory.cpp).
struct MapActionTypes {
  // Map, glades and wheel.
  static constexpr const char* FOCUS_ON_GLADE = "FOCUS_ON_GLADE";
  static constexpr const char* SHOW_GLADE_PROGRESS_ANIMATION = "SHOW_GLADE_PROGRESS_ANIMATION";
  static constexpr const char* SHOW_GLADE_COMPLETE_ANIMATION = "SHOW_GLADE_COMPLETE_ANIMATION";
  static constexpr const char* SHOW_GLADE_UNLOCK_ANIMATION = "SHOW_GLADE_UNLOCK_ANIMATION";
  static constexpr const char* SHOW_GLADE_MIDDLE_REWARD_ANIMATION = "SHOW_GLADE_MIDDLE_REWARD_ANIMATION";
  static constexpr const char* SHOW_BUILDING_PROGRESS = "SHOW_BUILDING_PROGRESS";
  static constexpr const char* ZOOM_OUT = "ZOOM_OUT";
  static constexpr const char* TRY_SWITCH_MAP = "TRY_SWITCH_MAP";
  static constexpr const char* FLYING_LEVEL_MAP_STARS = "FLYING_LEVEL_MAP_STARS";
  // Dialogs.
  static constexpr const char* SHOW_LEADERBOARD_DIALOG = "SHOW_LEADERBOARD_DIALOG";
  static constexpr const char* SHOW_PURCHASE_SUCCESS = "SHOW_PURCHASE_SUCCESS";
  // Tips and spotlights.
  static constexpr const char* SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS = MainLearningManager::SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS;
  static constexpr const char* SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON = MainLearningManager::SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON;
  // The bonus booster's badge on the map.
  static constexpr const char* SHOW_BONUS_BOOSTER_APPLYING = "SHOW_BONUS_BOOSTER_APPLYING";
  // The steps of features above the map (the events' badges, hints and flights, the piggy bank's
  // coin flights) keep their constants with their features and register them (map/MapSteps.h).
};

class MapAnimationFactory : public FXAnimationFactory {
 public:
  // A feature's animations on the map (the star wheel's steps, the map's tips): none for a type it
  // does not know.
  using FeatureCreator = std::function<AnimationPtr(const BaseAction::ActionPtr&)>;

  // What the factory's steps reach; given by the map screen for one visit, never replaced.
  struct Context {
    RoutineHostHandle host;
    Platform::Handle<UIHideManager> uiHideManager;
    MapMoveManager* mover = nullptr;
    Platform::Handle<RadevoLevelMap> map;
    Platform::Handle<RadevoLevelMapHUD> hud;
    Platform::Handle<RadevoLevelMapScreen> screen;
    std::shared_ptr<const MapAnimationsConfig> config;
    SceneLockManager* sceneLock = nullptr;
    // The map's picture, dimmed while a dialog is over the map.
    std::weak_ptr<BackgroundManager> background;
  };

  // How one row of the table builds its step (the factory, and the action as an effect action).
  using RowBuilder = AnimationPtr (*)(MapAnimationFactory& factory, const BaseAction::ActionPtr& action);
  struct Row {
    std::string_view type;
    RowBuilder build;
  };
  // Every row, in the table's order.
  static const std::vector<Row>& Rows();
  // The row of an exact type string, or none.
  static const Row* FindRow(std::string_view type);

  // The map's lessons, given by the feature that holds the map's tutorial manager: the tips, the
  // manager, the touches and the current glade. Without them the spotlights complete at once.
  struct Learning {
    std::shared_ptr<TutorialFactory> tips;
    std::weak_ptr<MainLearningManager> manager;
    Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches = nullptr;
    std::function<int32_t()> currentGladeId;
  };

  explicit MapAnimationFactory(Context context);
  MapAnimationFactory(RoutineHostHandle host, Platform::Handle<UIHideManager> uiHideManager, MapMoveManager* mover,
                      Platform::Handle<RadevoLevelMap> map);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  // Asked before the table.
  void AddFeatureCreator(FeatureCreator creator);
  void SetLearning(Learning learning) { learning_ = std::move(learning); }
  const Learning& learning() const { return learning_; }

  const Context& context() const { return context_; }
  // The shared waits and dialogs of the effects factory (the rows of those types use it).
  AnimationPtr SharedEffect(const BaseAction::ActionPtr& action) { return FXAnimationFactory::CreateAnimationByAction(action); }

 private:
  Context context_;
  Learning learning_;
  std::vector<FeatureCreator> features_;
};

}  // namespace Tillbrook::Game

#pragma once
// The level map's screen, the component of the scene "RadevoLevelMap". Each time the scene becomes
// the active screen it builds the map of the current map id (its glades, their level steps, the
// path and the next-level marker) inside a horizontal scroll view, builds its HUD (coins counter,
// play button, badge slots), creates the map's managers for this visit in a fixed order (the coin
// queue, the mover, the map's action queue), focuses the glade to show, starts the main action
// queue and shows the start-of-screen presenters; all of it goes when the scene is left.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "game/boosters/IBetEffects.h"
#include "game/status/IPlayerStatusEffects.h"
#include "map/MapHUD.h"
#include "map/MapMoveManager.h"
#include "map/MapScreenFeature.h"
#include "map/RadevoLevelMap.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseScreen.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class SceneObject;
class Button;
class Canvas;
class ScrollRect;
}  // namespace Platform

namespace Tillbrook::Game {

class AccountantManager;
class CoinsAnimationManager;
class FXAnimationManager;
class MapCoinManager;
class RadevoLevelMap;
class RadevoLevelMapHUD;
class LevelMapsFactory;
class LevelStartManager;
class LiveOpsManager;
class TimeManager;
class LiveopsPresentersOrderManager;
class StartViewManager;
class MapAnimationFactory;
class MapAnimationsConfig;
class BackgroundFactory;
class BackgroundManager;
class SceneLockManager;
class RadevoLevelMapActionManager;
class RadevoLevelMapLoader;
class RadevoLoadAbsentMapPresenter;
class IStartViewPresenter;
class UserGladeData;
class UserLevelMapData;
class UserProfileData;
namespace input {
class PickController;
}

class AnimationDependencySolveManager;
class AnimationSolvePresenter;
class GameSessionModel;

class RadevoLevelMapScreen : public BaseScreen, public IBetEffects, public IPlayerStatusEffects {
 public:
  static constexpr const char* kSceneName = "RadevoLevelMap";
  static constexpr const char* kPlayAction = "PLAY_NEXT_LEVEL";

  // The bet's and the status's effects on the map, on the main queue: the bet widget's hint, the
  // "+N" pop-up (from the main HUD's pool), and the status badge's progress check behind the
  // map's return.
  void ShowBetHint(int32_t bet) override;
  void ShowXpGain(const XpAnimationModel& gain) override;
  bool QueueProgressCheck() override;

  // The HUD's progress line and play caption, in the current language.
  void RefreshTexts();
  // A language chosen while the map shows: the HUD's lines, the glades' and the features' texts.
  void OnLanguageChanged();

  // What the map reaches of the rest of the game; the composition root fills it.
  struct Services {
    // The way into a round (its play buttons open the level-start dialog), and the number of the
    // level it starts.
    std::function<LevelStartManager*()> levelStart;
    std::function<int()> nextLevelNumber;
    // The map's progress at every set-up: won stars into glades, full glades completed; answers
    // the glade completed now (none when none was).
    std::function<std::shared_ptr<UserGladeData>()> setUpProgress;
    // The line that tells the current glade's stars ("Glade 2: 7 / 15 stars").
    std::function<std::string()> progressText;
    std::function<std::shared_ptr<UserProfileData>()> profile;
    // The map records of the chain, and the one of the profile's current map.
    std::function<std::vector<std::shared_ptr<UserLevelMapData>>()> levelMaps;
    std::function<std::shared_ptr<UserLevelMapData>()> currentLevelMap;
    std::function<AccountantManager*()> ledger;
    std::function<input::PickController*()> pickController;
    // The map templates of the loaded bundles, and the chain of maps on the device.
    std::shared_ptr<LevelMapsFactory> mapsFactory;
    std::function<std::shared_ptr<RadevoLevelMapLoader>()> makeLoader;
    // The features of one visit (the star wheel, the harvest, the menu and the tips), made at every
    // set-up once the HUD, the mover and the queues exist, in the order their steps are asked for.
    std::function<std::vector<std::shared_ptr<MapScreenFeature>>(RadevoLevelMapScreen&)> makeFeatures;
    // The last round's record (none before the run's first round).
    std::function<std::shared_ptr<GameSessionModel>()> session;
    // The entry pass's outside parts: a dialog that keeps the screen locked, the cloud save.
    std::function<bool()> screenLocked;
    // Whether a dialog stands over the map: what only decorates the map (the animals' hops, the
    // daily badge's breath) then rests, so that a map under a dialog asks for no frames of its own.
    // None: never.
    std::function<bool()> coveredByDialog;
    std::function<void()> saveProgressOnCloud;
    // The app rater, asked after each level with the run's chain of won levels.
    std::function<void(int32_t chain)> showByVictoryChain;
    // The map's tween settings (the first start's zoom, the glade focus); none: the defaults.
    std::function<std::shared_ptr<const MapAnimationsConfig>()> animationsConfig;
    // The application's touch lock, which the first start's zoom holds.
    std::function<SceneLockManager*()> sceneLock;
    // The background templates; none: the map shows its plain colour behind the strip.
    std::shared_ptr<BackgroundFactory> backgrounds;
    // The live-ops module, whose events bring their popups to the map's order (none: no events).
    std::function<LiveOpsManager*()> liveOps;
    // The clock whose frames drive the events' badges.
    std::function<TimeManager*()> timeManager;
    // The offers of one visit, made when the visit's popups are ordered (after the map reported its
    // situations, so each offer knows whether it wants to show): `offers` in the offers' own order,
    // of which the order takes one or two; `queued` the presenters that go in the queue as they come
    // (a gift still to collect, the badges' taps). The maker keeps them for the visit.
    struct Offers {
      std::vector<std::shared_ptr<IStartViewPresenter>> queued;
      std::vector<std::shared_ptr<IStartViewPresenter>> offers;
    };
    std::function<Offers(RadevoLevelMapScreen&)> makeOffers;
  };

  RadevoLevelMapScreen();
  explicit RadevoLevelMapScreen(Services services);
  ~RadevoLevelMapScreen() override;
  std::string ClassName() const override { return "RadevoLevelMapScreen"; }

  // Registers the scene's builder with the engine (kept when one is registered already); the
  // services reach every map screen the builder makes.
  static void RegisterScene(Services services = {});

  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  void ShowUI(const std::string& dialogName, bool show) override;
  void ForceHideUI(const std::string& dialogName) override;
  void LockUI(bool isLock) override;
  void Destroy() override;

  // Shows map `id`: switches to it when it is on the device, else downloads it first (with the
  // confirmation when asked); reports "mapSwitch".
  void TrySwitchMap(int32_t id, bool showConfirmDialog, bool switchMapByProgress);
  int32_t droppedMapId() const { return droppedMapId_; }
  void SetDroppedMapId(int32_t id) { droppedMapId_ = id; }
  RadevoLevelMapLoader* loader() const { return levelMapLoader_.get(); }
  RadevoLoadAbsentMapPresenter* loadAbsentMapPresenter() const { return loadAbsentMapPresenter_.get(); }
  RadevoLevelMapActionManager* mapActionManager() const { return mapActionManager_.get(); }
  // A feature's steps, played by the map's one effects queue in the main queue's order (a second
  // player of the main queue would play every effect twice and lose the order of MAJOR steps).
  // Until the next set-up of the map.
  void AddAnimationCreator(std::function<AnimationPtr(const BaseAction::ActionPtr&)> creator);
  // The map's one answer to whether a dialog covers it (see Services::coveredByDialog), for the
  // decorations to ask as they move.
  std::function<bool()> CoveredByDialog() const {
    return services_.coveredByDialog ? services_.coveredByDialog : std::function<bool()>([] { return false; });
  }
  // The harvest feature of this visit (none: the map has no harvest).
  MapScreenFeature* harvest() const;
  const std::vector<std::shared_ptr<MapScreenFeature>>& features() const { return features_; }
  // The visit's step table (none before the HUD exists).
  MapAnimationFactory* animationFactory() const { return mapAnimationFactory_.get(); }
  AnimationDependencySolveManager* solver() const { return solver_.get(); }
  // The glade this visit's set-up completed (none when none was).
  const std::shared_ptr<UserGladeData>& completedGladeNow() const { return completedNow_; }

  // The glade the map scrolls to: the first that got stars to show, else the glade that holds the next
  // level, else the current glade.
  Glade* GetGladeToFocus() const;

  Platform::Button* playButton() const;
  // The glade progress line as shown (empty without one).
  std::string ProgressText() const;
  // Opens the level-start dialog of the next level, as the play button does; false without a way in.
  bool PlayNextLevel();
  // The order of this visit's popups (none before the map's start).
  LiveopsPresentersOrderManager* presentersOrder() const { return presentersOrder_.get(); }

  RadevoLevelMap* map() const { return map_.get(); }
  RadevoLevelMapHUD* hud() const { return guiLevelMapHUD_.get(); }
  MapMoveManager* mapMoveManager() const { return mapMoveManager_.get(); }
  Platform::ScrollRect* scrollRect() const { return mapScrollRect.get(); }
  bool uiLocked() const { return uiLocked_; }
  int initCount() const { return initCount_; }

  // Shared by every map screen of the application run.
  static bool FirstLaunch() { return firstLaunch_; }
  static void ResetRunState();

  Platform::Handle<Platform::Canvas> mapCanvas;
  Platform::Handle<Platform::ScrollRect> mapScrollRect;
  // Where the map's background picture lives: behind the scroll view.
  Platform::Handle<Platform::SceneObject> backgroundContainer;
  // The picture behind the strip (dimmed while a dialog is over the map); none without templates.
  BackgroundManager* backgroundManager() const { return backgroundManager_.get(); }
  // The background the map shows: one per map, from the first picture on.
  int32_t GetBackgroundId() const;
  BaseTweenConfig gladeFocusConfig_;

 private:
  void InitModel();
  Platform::Routine InitMap();
  void OnSelectNextMap();
  void OnSelectPreviousMap();
  void PrepareStartAnimation();
  void InjectDependencies();
  void PrepareScene();
  void TearDown();
  void DropFeatures();
  void RunEntryPass();
  // The fixed order of popups decides, over every presenter queued for this visit, which may show
  // by itself and in which order.
  void ArrangePresenters(StartViewManager& queue);
  void DropPresentersOrder();

  Services services_;
  std::shared_ptr<UserLevelMapData> mapData_;
  Platform::Handle<RadevoLevelMap> map_;
  Platform::Handle<RadevoLevelMapHUD> guiLevelMapHUD_;
  std::unique_ptr<MapMoveManager> mapMoveManager_;
  std::unique_ptr<MapCoinManager> coinsManager_;
  std::unique_ptr<RadevoLevelMapActionManager> mapActionManager_;
  std::shared_ptr<RadevoLevelMapLoader> levelMapLoader_;
  std::shared_ptr<RadevoLoadAbsentMapPresenter> loadAbsentMapPresenter_;
  std::vector<std::shared_ptr<MapScreenFeature>> features_;
  std::vector<std::shared_ptr<IStartViewPresenter>> featurePresenters_;
  std::shared_ptr<AnimationDependencySolveManager> solver_;
  std::shared_ptr<AnimationSolvePresenter> solverPresenter_;
  std::shared_ptr<IStartViewPresenter> levelStartPresenter_;
  std::unique_ptr<LiveopsPresentersOrderManager> presentersOrder_;
  std::shared_ptr<UserGladeData> completedNow_;
  Platform::HandlerId nextMap_ = 0, previousMap_ = 0;
  std::unique_ptr<CoinsAnimationManager> coinsAnimationManager_;
  std::unique_ptr<FXAnimationManager> mapAnimationManager_;
  std::shared_ptr<MapAnimationFactory> mapAnimationFactory_;
  std::shared_ptr<BackgroundManager> backgroundManager_;
  bool uiLocked_ = false;
  int initCount_ = 0;
  int32_t droppedMapId_ = 0;
  // The start of screen's end, which lets a held tap on Play open the level-start dialog.
  Platform::Subscription startQueueIdle_;

  static bool firstLaunch_;
  static int32_t previousMapId_;
};

}  // namespace Tillbrook::Game

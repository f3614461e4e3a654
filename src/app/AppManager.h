#pragma once
// The game's application object: the static service locator with one reference per module, the
// game's preparation step (the asset factories registered with the resource module, the main action
// queue, the one-time notification reset) and the steps after start-up. Every other part of the game
// reaches the modules through these statics.
//
// The modules of the other subsystems join the locator as they are built: a static exists for every
// module class that exists, and a module class the tree lacks leaves its static empty (a factory
// owner that is missing is reported and skipped).
//
// Statics are weak handles: they read as empty once their module is gone (the preload module removes
// itself at the end of start-up). The ones the screens and dialogs reach are the UI framework's own
// slots (UiServices) under their locator names, so each has one storage.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/BaseAppManager.h"
#include "core/BaseAppModule.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Camera;
}

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}
namespace Corvanta::Core::ResourceManagement {
class ExtensibleResourceManager;
}
namespace Corvanta::Core::Trackers {
class LoadingTracker;
}

namespace Tillbrook::Game {

class ActionManager;
class BackendServerStarter;
class BackgroundActivityManager;
class BundlesLoadingManager;
class DialogsManager;
class EventSystemManager;
class GameResourceManager;
class PreloadManager;
class AuxiliaryAnimationManager;
class RoutineManager;
class SceneLockManager;
class ScreenManager;
class StartScenesLoader;
class StartViewManager;
class TimeManager;
class WarmUpModule;

class AppManager : public Corvanta::Core::Structure::BaseAppManager {
 public:
  // The references wired on the application object (its cameras and its routine host); the
  // creation step copies them into the statics.
  struct Wiring {
    Platform::Camera* mainCamera = nullptr;
    Platform::Camera* snapshotCamera = nullptr;
    RoutineManager* routineManager = nullptr;
  };

  AppManager();
  explicit AppManager(Wiring wiring);
  ~AppManager() override;

  // ---- module statics (filled in preparation, first active component of the class in the tree) ----
  static Platform::Handle<BackendServerStarter> backendServerStarter;
  static Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>& analyticsManager;
  static Platform::Handle<EventSystemManager> eventSystemManager;
  static Platform::Handle<DialogsManager>& dialogsManager;
  static Platform::Handle<::Tillbrook::Game::ScreenManager>& ScreenManager;
  static Platform::Handle<SceneLockManager>& sceneLockManager;
  static Platform::Handle<TimeManager> timeManager;
  static Platform::Handle<Corvanta::Core::ResourceManagement::ExtensibleResourceManager> resourcesManager;
  static Platform::Handle<GameResourceManager>& gameResourceManager;
  static Platform::Handle<BundlesLoadingManager>& bundlesLoadingManager;
  static Platform::Handle<PreloadManager> preloadManager;
  static Platform::Handle<AuxiliaryAnimationManager> auxiliaryAnimationManager;

  // ---- plain objects of the class set-up and of preparation ----
  static std::unique_ptr<BackgroundActivityManager>& backgroundActivityManager;
  static std::unique_ptr<StartViewManager>& mainStartViewManager;
  static std::unique_ptr<ActionManager>& mainActionManager;

  // ---- wired on the application object ----
  static Platform::Handle<Platform::Camera>& mainCamera;
  static Platform::Handle<Platform::Camera>& snapshotCamera;
  static Platform::Handle<RoutineManager>& routineManager;
  // Every active module of the tree, in tree order.
  static std::vector<Platform::Handle<Corvanta::Core::Structure::BaseAppModule>> managers;

  // The application object of this process, or nullptr.
  static AppManager* Instance();

  // Every entry of managers that is a T, in tree order; a new list on every call.
  template <class T>
  static std::vector<T*> GetInheritorsOf() {
    std::vector<T*> out;
    for (const auto& h : managers)
      if (auto* t = dynamic_cast<T*>(h.get())) out.push_back(t);
    return out;
  }

  // Milliseconds since the application object was created.
  static int64_t TimeFromStart();

  // 2D physics stepped by the engine's fixed step (0.0067 s), or only on request (0.16 s).
  static void ActivatePhysic2d();
  static void DeactivatePhysic2d();
  static bool Physics2dAutoSimulation() { return physics2dAuto_; }
  static float FixedDeltaTime() { return fixedDeltaTime_; }

  // The resource packs a screen needs while it is set up: reloaded through the resource module's
  // provider (an invalid routine when there is nothing to do), released when the screen ends.
  static Platform::Routine ReloadResource(const std::string& name);
  static void UnloadResource(const std::string& name);

  // Set after start-up is complete and the frame has ended ("supportsTextureFormat" sent).
  bool AfterStartDone() const { return afterStartDone_; }

  // Empties every static (tests build one application object after another).
  static void ResetStatics();

  std::string ClassName() const override { return "AppManager"; }

 protected:
  void PreparingOfInitialization() override;
  Platform::Routine Initialize() override;
  void OnDestroy() override;

 private:
  void FillStatics();
  void RegisterFactories();
  void ResetNotificationsOnce();
  void SendSupportsTextureFormat();

  Platform::Handle<Platform::Camera> wiredMainCamera_;
  Platform::Handle<Platform::Camera> wiredSnapshotCamera_;
  Platform::Handle<RoutineManager> wiredRoutineManager_;
  bool afterStartDone_ = false;
  static inline bool physics2dAuto_ = false;
  static inline float fixedDeltaTime_ = 0.16f;
};

}  // namespace Tillbrook::Game

#include "app/AppManager.h"

#include <functional>

#include "app/PreloadManager.h"
#include "app/ServiceWiring.h"
#include "core/ActionManager.h"
#include "core/Preferences.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "resources/BaseResourceManager.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "services/LoadingTracker.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/BundlesLoadingManager.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"
#include "ui/settings/AskNotification.h"
#include "ui/views/AuxiliaryAnimation.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "AppManager:";
constexpr const char* kRescheduledNotification = "RescheduledNotification";
constexpr const char* kNotifications = "Notifications";

AppManager* g_app = nullptr;

template <class T>
Platform::Handle<T> FirstInTree(Platform::SceneObject& root) {
  return Platform::SceneObject::HandleOf(root.GetComponentInChildren<T>(false));
}

}  // namespace

// Statics.
Platform::Handle<BackendServerStarter> AppManager::backendServerStarter;
Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>& AppManager::analyticsManager = UiServices::analyticsManager;
Platform::Handle<EventSystemManager> AppManager::eventSystemManager;
Platform::Handle<DialogsManager>& AppManager::dialogsManager = UiServices::dialogsManager;
Platform::Handle<ScreenManager>& AppManager::ScreenManager = UiServices::screenManager;
Platform::Handle<SceneLockManager>& AppManager::sceneLockManager = UiServices::sceneLockManager;
Platform::Handle<TimeManager> AppManager::timeManager;
Platform::Handle<Corvanta::Core::ResourceManagement::ExtensibleResourceManager> AppManager::resourcesManager;
Platform::Handle<GameResourceManager>& AppManager::gameResourceManager = UiServices::gameResourceManager;
Platform::Handle<BundlesLoadingManager>& AppManager::bundlesLoadingManager = UiServices::bundlesLoadingManager;
Platform::Handle<PreloadManager> AppManager::preloadManager;
Platform::Handle<AuxiliaryAnimationManager> AppManager::auxiliaryAnimationManager;
std::unique_ptr<BackgroundActivityManager>& AppManager::backgroundActivityManager = UiServices::backgroundActivityManager;
std::unique_ptr<StartViewManager>& AppManager::mainStartViewManager = UiServices::mainStartViewManager;
std::unique_ptr<ActionManager>& AppManager::mainActionManager = UiServices::mainActionManager;
Platform::Handle<Platform::Camera>& AppManager::mainCamera = UiServices::mainCamera;
Platform::Handle<Platform::Camera>& AppManager::snapshotCamera = UiServices::snapshotCamera;
Platform::Handle<RoutineManager>& AppManager::routineManager = UiServices::routineManager;
std::vector<Platform::Handle<Corvanta::Core::Structure::BaseAppModule>> AppManager::managers;

AppManager::AppManager() = default;

AppManager::AppManager(Wiring wiring)
    : wiredMainCamera_(Platform::SceneObject::HandleOf(wiring.mainCamera)),
      wiredSnapshotCamera_(Platform::SceneObject::HandleOf(wiring.snapshotCamera)),
      wiredRoutineManager_(Platform::SceneObject::HandleOf(wiring.routineManager)) {}

AppManager::~AppManager() {
  if (g_app == this) g_app = nullptr;
}

AppManager* AppManager::Instance() { return g_app; }

int64_t AppManager::TimeFromStart() { return TimeManager::Now() - Corvanta::Core::Utils::TimeTools::StartTime(); }

void AppManager::ActivatePhysic2d() {
  physics2dAuto_ = true;
  fixedDeltaTime_ = 0.0067f;
}

void AppManager::DeactivatePhysic2d() {
  physics2dAuto_ = false;
  fixedDeltaTime_ = 0.16f;
}

Platform::Routine AppManager::ReloadResource(const std::string& name) { return UiServices::ReloadResource(name); }

void AppManager::UnloadResource(const std::string& name) { UiServices::UnloadResource(name); }

void AppManager::ResetStatics() {
  backendServerStarter.reset();
  eventSystemManager.reset();
  timeManager.reset();
  resourcesManager.reset();
  preloadManager.reset();
  auxiliaryAnimationManager.reset();
  AuxiliaryAnimation::UseApplicationManager({});
  ReleaseGameStartServices(GameStarter::Services());
  // What one run of the application remembers (the last round's booster, the notification ask):
  // the next run in this process starts without it, as a started-again game would.
  GameStarter::ResetSharedState();
  AskNotificationPresenter::ShownInThisSession() = false;
  UiServices::Reset();
  managers.clear();
  physics2dAuto_ = false;
  fixedDeltaTime_ = 0.16f;
}

void AppManager::PreparingOfInitialization() {
  if (g_app && g_app != this) {
    Platform::Log::Error(kArea, "a second application object was created; the first one keeps the statics");
    return;
  }
  g_app = this;
  // 1. Every log line up to exceptions stays in the log. 2. 2D physics only on request.
  DeactivatePhysic2d();
  // 3. The tween layer of the platform keeps its own defaults (single tweens play at once,
  //    sequences when played); nothing to reserve up front here.
  // 4. The wired references.
  mainCamera = wiredMainCamera_;
  snapshotCamera = wiredSnapshotCamera_;
  routineManager = wiredRoutineManager_;
  // 5.-6. The settings asset and the knowledge module join with the device services and the
  //    tutorials.
  // 7. Every active module of the tree, in tree order.
  managers.clear();
  for (auto* m : gameObject().GetComponentsInChildren<Corvanta::Core::Structure::BaseAppModule>(false))
    managers.push_back(Platform::SceneObject::HandleOf(m));
  // 8.-9.
  FillStatics();
  // 10. The server connection is read by the host from the server starter.
  // 11.
  RegisterFactories();
  // 12. The main action queue, on the clock.
  mainActionManager = std::make_unique<ActionManager>(timeManager.get());
  // What the level start was not given comes from this object's modules.
  FillGameStartServices(GameStarter::Services());
  // 13.
  ResetNotificationsOnce();
}

void AppManager::FillStatics() {
  Platform::SceneObject& root = gameObject();
  backendServerStarter = FirstInTree<BackendServerStarter>(root);
  analyticsManager = FirstInTree<Corvanta::Analytics::BaseAnalyticsManager>(root);
  eventSystemManager = FirstInTree<EventSystemManager>(root);
  dialogsManager = FirstInTree<DialogsManager>(root);
  ScreenManager = FirstInTree<::Tillbrook::Game::ScreenManager>(root);
  sceneLockManager = FirstInTree<SceneLockManager>(root);
  timeManager = FirstInTree<TimeManager>(root);
  resourcesManager = FirstInTree<Corvanta::Core::ResourceManagement::ExtensibleResourceManager>(root);
  gameResourceManager = FirstInTree<GameResourceManager>(root);
  bundlesLoadingManager = FirstInTree<BundlesLoadingManager>(root);
  preloadManager = FirstInTree<PreloadManager>(root);
  // Every auxiliary animation that is given no manager of its own registers with the application's.
  auxiliaryAnimationManager = FirstInTree<AuxiliaryAnimationManager>(root);
  AuxiliaryAnimation::UseApplicationManager(auxiliaryAnimationManager);
}

void AppManager::RegisterFactories() {
  using Corvanta::Core::ResourceManagement::BaseResourceManager;
  // In the order of the factory table; owners of later rows join as they are built.
  if (DialogsManager* dialogs = dialogsManager.get()) {
    BaseResourceManager::AddFactory(dialogs->factory);
  } else {
    Platform::Log::Error(kArea, "no DialogsManager in the tree: its DialogFactory is not registered");
  }
  if (GameResourceManager* game = gameResourceManager.get()) {
    game->RegisterFactories();
  } else {
    Platform::Log::Error(kArea, "no GameResourceManager in the tree: its factories are not registered");
  }
}

void AppManager::ResetNotificationsOnce() {
  if (Preferences::GetInt(kRescheduledNotification, 0) > 0) return;
  Preferences::SetInt(kRescheduledNotification, 1);
  // The notification module's stored list of pending notifications is emptied; there is no
  // scheduled local notification to cancel before the notification module joins.
  Preferences::SetString(kNotifications, std::string());
  Preferences::Save();
}

Platform::Routine AppManager::Initialize() {
  {
    auto host = BaseAppManager::Initialize();
    co_await host;
  }
  auto complete = [this] {
    auto* tracker = loadingTracker();
    return !tracker || tracker->LoadingComplete();
  };
  co_await Platform::Until{complete};
  // (A forced collection of every generation has no counterpart here.)
  co_await Platform::EndOfFrame{};
  SendSupportsTextureFormat();
  afterStartDone_ = true;
}

void AppManager::SendSupportsTextureFormat() {
  // The renderer draws shapes and text into 32-bit surfaces; those are the formats it supports.
  Corvanta::Analytics::HACustomEvent e("supportsTextureFormat");
  e.AddParams("formats",
              Corvanta::Analytics::AnalyticsValue(std::string(
                  R"({"ARGB32":true,"RGBA32":true,"RGB24":true,"Alpha8":false,"ETC2_RGBA8":false,"ASTC_4x4":false})")));
  if (auto* analytics = analyticsManager.get()) analytics->Send(e);
}

void AppManager::OnDestroy() {
  BaseAppManager::OnDestroy();
  if (g_app == this) g_app = nullptr;
}

}  // namespace Tillbrook::Game

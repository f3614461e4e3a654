/*
 * Builds the start scene in code and keeps what the rest of the program asks for in one static
 * Host. BuildFirstScene stores the options and folders, then loads the scene, which calls Build to
 * create the components. The application object joins last; its preparation step creates the main
 * action queue, and its Initialize runs the module start. The accessors then read Host through
 * handles, so objects that went away with their scene come back as null.
 */
#include "app/StartupHost.h"

#include <cstdio>

#include "core/ActionManager.h"
#include "core/BaseAppManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/PlatformPreferencesStore.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "services/LoadingTracker.h"

namespace Tillbrook::Game {
namespace {

using Corvanta::Core::Structure::BaseAppManager;
using Corvanta::Core::Structure::IAppModule;

// The host owns only the action queue; the components belong to their scene objects. The raw app
// pointer is therefore used only together with appHandle, which tells whether the object still
// exists.
struct Host {
  BaseAppManager* app = nullptr;
  Platform::Handle<BaseAppManager> appHandle;
  Platform::Handle<TimeManager> time;
  Platform::Handle<RoutineManager> routines;
  std::unique_ptr<ActionManager> mainActionManager;
  StartupOptions options;
  int lastPercent = -1;
};

Host& H() {
  static Host h;
  return h;
}

// The application object of the game keeps the main action queue on the clock and prints start-up.
class StartupAppManager : public BaseAppManager {
 public:
  std::string ClassName() const override { return "AppManager"; }

 protected:
  // Needs a TimeManager on the same object; without one no queue is made and MainActionManager()
  // stays null.
  void PreparingOfInitialization() override {
    if (auto* time = gameObject().GetComponent<TimeManager>()) {
      // The queue subscribes before any feature does, so it drains first in every frame.
      H().mainActionManager = std::make_unique<ActionManager>(time);
    }
    if (H().options.printProgress) {
      moduleStageChanged.Add([](IAppModule& m, ModuleStage s) {
        if (s == ModuleStage::Prepared) return;
        std::printf("start-up: %s %s (frame %llu)\n", m.analyticsName().c_str(), StageName(s),
                    static_cast<unsigned long long>(Platform::Engine::Current().time().frameCount));
      });
    }
  }
  Platform::Routine Initialize() override {
    // The base start is awaited in full first, so the completion line follows the stage lines of
    // the modules.
    co_await BaseAppManager::Initialize();
    if (H().options.printProgress)
      std::printf("start-up: complete after %llu frames\n",
                  static_cast<unsigned long long>(Platform::Engine::Current().time().frameCount));
  }
};

void Build(Platform::Scene& scene) {
  Host& h = H();
  auto root = Platform::SceneObject::CreateInScene("AppManager", scene);
  // Created first because both the clock and the loading tracker are given a pointer to it.
  auto* starter = root->AddComponent<BackendServerStarter>();
  auto* time = root->AddComponent<TimeManager>();
  time->SetServerStarter(starter);
  root->AddComponent<EventSystemManager>();
  auto* analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
  (void)analytics;
  auto* tracker = root->AddComponent<Corvanta::Core::Trackers::LoadingTracker>();
  tracker->SetServerStarter(starter);
  auto routinesObject = Platform::SceneObject::Create("RoutineManager", root.get());
  h.routines = Platform::SceneObject::HandleOf(routinesObject->AddComponent<RoutineManager>());
  h.time = Platform::SceneObject::HandleOf(time);
  // Equal shares of the bar for the modules that are there.
  std::vector<IAppModule*> modules = root->GetComponentsInChildren<IAppModule>();
  // The list was gathered after the RoutineManager child was attached and before the application
  // object is added, so it holds exactly the modules present at that point. One added further down
  // would get no share.
  tracker->modulesLoadingConfig.Init(modules);
  if (h.options.printProgress) {
    std::printf("loading: 0%%\n");
    // 0% has just been printed, so a first report of 0 from the tracker is not printed twice.
    H().lastPercent = 0;
    tracker->OnLoading.Add([](float progress) {
      // Adding 0.5 before the cast rounds to the nearest whole percent: 0.426 gives 43.1 and
      // prints 43, while 0.424 gives 42.9 and prints 42.
      const int percent = static_cast<int>(progress * 100.0f + 0.5f);
      if (percent == H().lastPercent) return;
      H().lastPercent = percent;
      std::printf("loading: %d%%\n", percent);
    });
  }
  // Added last, so its preparation finds the clock and the other components whenever it runs, even
  // within this call.
  h.app = root->AddComponent<StartupAppManager>();
  h.appHandle = Platform::SceneObject::HandleOf(h.app);
}

}  // namespace

BaseAppManager* StartupHost::BuildFirstScene(Platform::Engine& engine, const StartupOptions& options) {
  Host& h = H();
  // The previous run's queue goes before a new scene is loaded, since it was built on that run's
  // clock.
  h.mainActionManager.reset();
  // Stored before the load because Build and the application object read the options from the
  // host.
  h.options = options;
  h.lastPercent = -1;
  h.app = nullptr;
  // Each setting is applied only when given, so an empty one leaves the earlier value in force. A
  // folder "data" makes "data/Resources".
  if (!options.assetsDir.empty()) Corvanta::Core::Build::GameConfig::SetResourcesFolder(options.assetsDir + "/Resources");
  if (!options.dataDir.empty()) Constants::Path::SetPersistentDataPath(options.dataDir);
  if (options.prefs) Preferences::Use(std::make_shared<PlatformPreferencesStore>(*options.prefs));
  auto& scenes = engine.Scenes();
  // Registered once per engine. The builder captures nothing and reads the host when it runs, so a
  // second call builds with the new options.
  if (!scenes.IsRegistered(Constants::Scenes::Start))
    scenes.Register(Constants::Scenes::Start, [](Platform::Scene& s) { Build(s); });
  Platform::Scene* scene = scenes.LoadScene(Constants::Scenes::Start);
  if (scene) scenes.SetActiveScene(scene);
  // Build must have run by the time LoadScene returns. If it did not, app is still the null set
  // above, so the caller gets null even when an older handle is alive.
  return h.appHandle ? h.app : nullptr;
}

// The completion flag is static in the base class, so the handle check ties the answer to an
// application that still exists.
bool StartupHost::IsStartUpComplete() { return H().appHandle && BaseAppManager::IsInitialisingComplete(); }
ActionManager* StartupHost::MainActionManager() { return H().mainActionManager.get(); }
TimeManager* StartupHost::Time() { return H().time.get(); }
RoutineManager* StartupHost::Routines() { return H().routines.get(); }

// Forgets the objects without destroying the scene. The options, the folders and the scene
// registration stay as they were.
void StartupHost::Reset() {
  Host& h = H();
  h.mainActionManager.reset();
  h.app = nullptr;
  h.appHandle.reset();
  h.time.reset();
  h.routines.reset();
}

}  // namespace Tillbrook::Game

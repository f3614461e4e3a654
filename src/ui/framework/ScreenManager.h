#pragma once
// Every switch between screen scenes runs here, in a fixed order behind a loading cover: the cover
// comes up, the target scene is loaded if it is not loaded yet, the target becomes the active scene,
// the old screen is destroyed and the new one set up, the cover stays up at least its minimum time,
// the new screen runs its delayed start, the cover goes, and only then is OnScreenChanged raised.
// The module also loads the first scenes for the start chain and can queue a switch on the main
// action queue so that it runs after the switch in progress.
//
// A scene that fails to load ends its switch with an error in the log: the cover comes down, the
// lock is released and the previous screen stays; OnScreenChanged is not raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace Platform {
class Canvas;
}

namespace Tillbrook::Game {

class BaseScreen;
class LoadingScreenCover;

class ScreenManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  enum class SceneCoverType { NONE = 0, TUTOR = 1 };

  static constexpr const char* kMainLoadingScreen = "MainLoadingScreen";
  static constexpr const char* kNarrativeLoadingScreen = "NarrativeLoadingScreen";
  static constexpr const char* kIsIntroShown = "IsIntroShown";

  ScreenManager();
  ~ScreenManager() override;

  // Scene wiring: the resource module (the only dependency), the module's own canvas (which carries
  // the covers; its width-or-height match is the cover's canvas scaler).
  void SetResourceManager(Corvanta::Core::Structure::IAppModule* resourceManager) { resourceManager_ = resourceManager; }
  void SetCanvas(Platform::Canvas* canvas);
  // Makes a cover from the permanent HUD templates by name under the module's object; the
  // application object wires it to the game resource module's permanent HUD factory.
  using CoverFactory = std::function<LoadingScreenCover*(const std::string& name, Platform::SceneObject* parent)>;
  void SetCoverFactory(CoverFactory factory) { coverFactory_ = std::move(factory); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return {resourceManager_}; }
  Platform::Routine Init() override;

  void SwitchActiveScene(const std::string& sceneName, bool unloadCurrentScene, Platform::LoadSceneMode loadSceneMode,
                         SceneCoverType coverType);
  // Queues a switch on the main action queue, after the switch in progress; callback (may be none)
  // runs right after the switch has been started.
  void AddSwitchSceneToOrder(const std::string& sceneName, std::function<void()> callback);
  // Loads the named scenes additively one after another and empties the list when done;
  // mainSceneName plays no part in the loading.
  Platform::Routine LoadScenes(std::vector<std::string>& sceneNames, std::string mainSceneName);

  const std::optional<std::string>& ActiveScene() const { return activeScene_; }
  const std::optional<std::string>& PrevScene() const { return prevScene_; }
  BaseScreen* ActiveScreen() const;
  bool SceneSwitchInProcess() const { return sceneSwitchInProcess_; }
  // The scene a switch in process goes to (the last one asked for).
  const std::string& NextScene() const { return nextSceneName_; }
  LoadingScreenCover* CurrentLoadingCover() const;
  LoadingScreenCover* MainLoadingCover() const;
  Platform::Canvas* canvas() const;

  Platform::Event<> OnScreenChanged;
  Platform::Event<const std::string&> OnStartScreenChange;
  Platform::Event<float> OnLoadingProgress;

  std::string ClassName() const override { return "ScreenManager"; }

 private:
  Platform::Routine InitScene(Platform::Scene* scene);
  void ShowLoadingScreenCover(LoadingScreenCover* cover, const std::string& sceneTo, std::function<void()> callback);
  void SwitchScene(Platform::Scene* scene);
  void LoadScene(const std::string& sceneName, Platform::LoadSceneMode mode, SceneCoverType coverType);
  Platform::Routine LoadSceneRoutine(std::string sceneName, Platform::LoadSceneMode mode);
  Platform::Routine HideFader();
  void ActiveSceneChanged(Platform::Scene* previousScene, Platform::Scene* nextScene);
  void Complete(Platform::SceneLoadOperation& operation);
  void StartInitScene(Platform::Scene* scene);
  void SendOpenSceneEvent(const std::string& sceneName, const std::string& from);
  void FailSwitch(const std::string& why);
  Platform::Routine EndFailedSwitch();
  static bool IsLoaded(const Platform::Scene* scene);
  static BaseScreen* ScreenOf(Platform::Scene& scene, bool searchDescendants);

  Corvanta::Core::Structure::IAppModule* resourceManager_ = nullptr;
  Platform::Handle<Platform::Canvas> canvas_;
  Platform::Handle<LoadingScreenCover> mainLoadingCover_;
  std::optional<std::string> prevScene_;
  std::optional<std::string> activeScene_;
  Platform::Handle<BaseScreen> activeScreen_;
  std::string nextSceneName_;
  bool unloadCurrentScene_ = false;
  Platform::Scene* previousScene_ = nullptr;
  Platform::Handle<LoadingScreenCover> currentLoadingCover_;
  float currentMitHintMilliseconds_ = 0;
  int64_t startCoverTime_ = 0;
  bool sceneSwitchInProcess_ = false;
  bool changeSceneLocker_ = false;
  CoverFactory coverFactory_;
  Platform::HandlerId activeSceneChanged_ = 0;
  Platform::HandlerId loadComplete_ = 0;
  std::shared_ptr<Platform::SceneLoadOperation> pendingLoad_;
};

}  // namespace Tillbrook::Game

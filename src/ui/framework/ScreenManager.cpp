/*
 * Turns a request for a scene into a chain of callbacks and routines. SwitchActiveScene stores the
 * request in members, then goes through SwitchScene for a loaded target, or through LoadScene,
 * LoadSceneRoutine and Complete for one still to be loaded; both ways end in SetActiveScene, whose
 * event starts InitScene. changeSceneLocker_ turns further requests away until InitScene or
 * FailSwitch releases it, while sceneSwitchInProcess_ lasts on to the end of the set-up or of the
 * clean-up after a failure. Init has to run first to provide the cover; without one the same steps
 * run uncovered.
 */
#include "ui/framework/ScreenManager.h"

#include <memory>

#include "core/ActionManager.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/LoadingScreenCover.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kScreenManagerArea = "ScreenManager:";

Platform::SceneManager& Scenes() { return Platform::Engine::Current().Scenes(); }

}  // namespace

ScreenManager::ScreenManager() = default;

// Both handlers capture this, and the scene manager or a load still in flight can outlive the
// module, so they are taken off here. An id of 0 means that nothing is subscribed.
ScreenManager::~ScreenManager() {
  if (Platform::Engine::HasCurrent()) {
    if (activeSceneChanged_) Scenes().activeSceneChanged.Remove(activeSceneChanged_);
  }
  if (pendingLoad_ && loadComplete_) pendingLoad_->completed.Remove(loadComplete_);
}

void ScreenManager::SetCanvas(Platform::Canvas* canvas) { canvas_ = Platform::SceneObject::HandleOf(canvas); }

Platform::Canvas* ScreenManager::canvas() const { return canvas_.get(); }

BaseScreen* ScreenManager::ActiveScreen() const { return activeScreen_.get(); }

LoadingScreenCover* ScreenManager::MainLoadingCover() const { return mainLoadingCover_.get(); }

// Falls back to the main cover as long as no switch has brought a cover up.
LoadingScreenCover* ScreenManager::CurrentLoadingCover() const {
  if (LoadingScreenCover* c = currentLoadingCover_.get()) return c;
  return mainLoadingCover_.get();
}

// Compares addresses without dereferencing scene, so a raw pointer kept across frames, such as
// previousScene_, can be tested here before it is used. Null counts as not loaded.
bool ScreenManager::IsLoaded(const Platform::Scene* scene) {
  if (!scene) return false;
  for (Platform::Scene* s : Scenes().LoadedScenes())
    if (s == scene) return true;
  return false;
}

Platform::Routine ScreenManager::Init() {
  // 1.-3. The cover of every switch; a player who has not seen the intro keeps the narrative one
  // until the next start.
  const int32_t introShown = Preferences::GetInt(kIsIntroShown, 0);
  const std::string name = introShown > 0 ? kMainLoadingScreen : kNarrativeLoadingScreen;
  LoadingScreenCover* cover = coverFactory_ ? coverFactory_(name, &gameObject()) : nullptr;
  if (!cover) {
    Platform::Log::Error(kScreenManagerArea, "no loading cover template " + name + "; switches run behind an empty cover");
    auto object = Platform::SceneObject::Create(name, &gameObject());
    cover = object->AddComponent<LoadingScreenCover>();
  }
  // The cover stays inactive until ShowLoadingScreenCover activates it for a switch; HideFader
  // deactivates it again.
  cover->gameObject().SetActive(false);
  mainLoadingCover_ = Platform::SceneObject::HandleOf(cover);
  // 4.
  if (!canvas_) canvas_ = Platform::SceneObject::HandleOf(GetComponent<Platform::Canvas>());
  // 5.
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

// ---- switching ----

void ScreenManager::SwitchActiveScene(const std::string& sceneName, bool unloadCurrentScene,
                                      Platform::LoadSceneMode loadSceneMode, SceneCoverType coverType) {
  // 1.
  if (changeSceneLocker_) return;
  // 2.-3.
  OnStartScreenChange.Invoke(sceneName);
  nextSceneName_ = sceneName;
  // From here a second call returns at its first line: that request is dropped, not queued.
  // AddSwitchSceneToOrder is the way to have a switch wait its turn.
  changeSceneLocker_ = true;
  unloadCurrentScene_ = unloadCurrentScene;
  previousScene_ = Scenes().GetActiveScene();
  sceneSwitchInProcess_ = true;
  const std::string previousName = previousScene_ ? previousScene_->name() : std::string();
  // 4. The same scene: its screen is set up anew; nothing is loaded and nothing is sent.
  if (previousScene_ && previousName == sceneName) {
    Platform::Scene* scene = previousScene_;
    if (coverType == SceneCoverType::NONE) {
      StartInitScene(scene);
    } else {
      // The callback can run frames later, when the cover is up, so the scene is looked up again
      // before the set-up touches it.
      ShowLoadingScreenCover(mainLoadingCover_.get(), previousName, [this, scene] {
        if (IsLoaded(scene)) StartInitScene(scene);
      });
    }
    return;
  }
  // 5.
  SendOpenSceneEvent(sceneName, previousName);
  // 6.
  Platform::Scene* target = Scenes().GetSceneByName(sceneName);
  // One subscription at a time: a leftover one would start InitScene twice for a single change of
  // scene. It has to be in place before SwitchScene or Complete calls SetActiveScene, since the
  // event is what starts the set-up.
  if (activeSceneChanged_) Scenes().activeSceneChanged.Remove(activeSceneChanged_);
  activeSceneChanged_ =
      Scenes().activeSceneChanged.Add([this](Platform::Scene* prev, Platform::Scene* next) { ActiveSceneChanged(prev, next); });
  // 7. A scene that must be loaded is always loaded behind the main cover.
  if (!target) {
    // The caller's coverType is ignored here, so even a request with NONE gets the cover when its
    // scene has to be loaded.
    LoadScene(sceneName, loadSceneMode, SceneCoverType::TUTOR);
    return;
  }
  // 8.
  if (coverType == SceneCoverType::NONE) {
    SwitchScene(target);
  } else {
    ShowLoadingScreenCover(mainLoadingCover_.get(), sceneName, [this, target] {
      if (IsLoaded(target)) {
        SwitchScene(target);
      } else {
        FailSwitch("the scene went away while its cover came up");
      }
    });
  }
}

// Sent before loading begins, so a switch that fails later has been reported too. A switch to the
// scene that is already active returns earlier and sends nothing.
void ScreenManager::SendOpenSceneEvent(const std::string& sceneName, const std::string& from) {
  Corvanta::Analytics::HACustomEvent e("openScene");
  e.AddParams("name", Corvanta::Analytics::AnalyticsValue(sceneName));
  e.AddParams("from", Corvanta::Analytics::AnalyticsValue(from));
  e.AddParams("level", CloseDialogEvent::CompletedLevels());
  DialogFramework::SendAnalytics(e);
}

// Runs callback once the cover has been shown, or at once when there is no cover, so the caller's
// next step goes in the callback and not after the call.
void ScreenManager::ShowLoadingScreenCover(LoadingScreenCover* cover, const std::string& sceneTo,
                                           std::function<void()> callback) {
  if (!cover) {
    if (callback) callback();
    return;
  }
  // 1.-2.
  currentLoadingCover_ = Platform::SceneObject::HandleOf(cover);
  cover->gameObject().SetActive(true);
  // Hides the interface of the screen being left; EndFailedSwitch shows it again if the switch is
  // abandoned.
  if (BaseScreen* screen = ActiveScreen()) screen->ShowUI(std::string(), false);
  // 3.-4.
  currentMitHintMilliseconds_ = LoadingScreenCover::GetMinTimeForCover(activeScene_, sceneTo);
  // The start of the cover's minimum time, which InitScene measures against. activeScene_ still
  // names the scene being left, because InitScene replaces it later.
  startCoverTime_ = TimeManager::Clock().UtcNowTicks();
  // 5.
  StartRoutine(cover->Show(activeScene_, sceneTo, canvas_.get(), std::move(callback)), "LoadingScreenCover.Show");
}

void ScreenManager::SwitchScene(Platform::Scene* scene) {
  // 1. (2. A full collection of unreferenced memory has no counterpart here.)
  if (Platform::Canvas* c = canvas_.get()) c->SetEnabled(true);
  // 3. Reaches ActiveSceneChanged, which starts the set-up.
  Platform::Scene* previous = previousScene_;
  // previous was copied first because this call can run the set-up's first steps, which release
  // the lock; a new switch could then overwrite previousScene_ before the unload below.
  Scenes().SetActiveScene(scene);
  // 4. The old screen has been destroyed by the set-up's first steps; its objects go next frame.
  if (unloadCurrentScene_ && IsLoaded(previous) && previous != scene) Scenes().UnloadSceneAsync(previous);
}

void ScreenManager::LoadScene(const std::string& sceneName, Platform::LoadSceneMode mode, SceneCoverType coverType) {
  if (coverType == SceneCoverType::NONE) {
    StartRoutine(LoadSceneRoutine(sceneName, mode), "ScreenManager.LoadSceneRoutine");
    return;
  }
  ShowLoadingScreenCover(mainLoadingCover_.get(), sceneName, [this, sceneName, mode] {
    StartRoutine(LoadSceneRoutine(sceneName, mode), "ScreenManager.LoadSceneRoutine");
  });
}

// sceneName is taken by value because the routine goes on over several frames, after the caller's
// string may be gone.
Platform::Routine ScreenManager::LoadSceneRoutine(std::string sceneName, Platform::LoadSceneMode mode) {
  // 1.-2.
  if (Platform::Canvas* c = canvas_.get()) c->SetEnabled(true);
  auto op = Scenes().LoadSceneAsync(sceneName, mode);
  // Detaches from the load before this one, so that Complete answers just for the operation now
  // stored in pendingLoad_.
  if (pendingLoad_ && loadComplete_) pendingLoad_->completed.Remove(loadComplete_);
  pendingLoad_ = op;
  loadComplete_ = op->completed.Add([this](Platform::SceneLoadOperation& o) { Complete(o); });
  // Holds the new scene back until the loop sees progress of at least 0.9 and lets it activate.
  // Without that step in the loop the hold would stay on.
  op->allowSceneActivation = false;
  // 3.
  while (!op->isDone) {
    if (op->progress >= 0.9f && !op->allowSceneActivation) op->allowSceneActivation = true;
    OnLoadingProgress.Invoke(op->progress);
    co_await Platform::NextFrame{};
  }
  if (op->failed) co_return;  // Complete ended the switch
  // 4.
  if (unloadCurrentScene_) {
    co_await Platform::NextFrame{};
    // If Complete could not find the loaded scene, the previous one is still active and is
    // therefore kept.
    if (IsLoaded(previousScene_) && previousScene_ != Scenes().GetActiveScene()) Scenes().UnloadSceneAsync(previousScene_);
    co_await Platform::NextFrame{};
  }
}

// Runs through the operation's completed event, for success and failure alike. On success,
// SetActiveScene raises the event that leads to InitScene; on failure, FailSwitch ends the switch.
void ScreenManager::Complete(Platform::SceneLoadOperation& operation) {
  if (pendingLoad_ && loadComplete_) pendingLoad_->completed.Remove(loadComplete_);
  loadComplete_ = 0;
  if (operation.failed) {
    FailSwitch("loading " + nextSceneName_ + " failed: " + operation.error);
    return;
  }
  Platform::Scene* scene = Scenes().GetSceneByName(nextSceneName_);
  if (!scene) {
    FailSwitch("the loaded scene " + nextSceneName_ + " is not among the loaded scenes");
    return;
  }
  Scenes().SetActiveScene(scene);
}

// The common exit for a switch that cannot go on. Dropping the subscription keeps a later,
// unrelated change of active scene from starting a set-up. The lock opens at once, but
// sceneSwitchInProcess_ stays true until EndFailedSwitch has hidden the cover.
void ScreenManager::FailSwitch(const std::string& why) {
  Platform::Log::Error(kScreenManagerArea, "switch to " + nextSceneName_ + " abandoned: " + why);
  if (activeSceneChanged_) Scenes().activeSceneChanged.Remove(activeSceneChanged_);
  activeSceneChanged_ = 0;
  changeSceneLocker_ = false;
  StartRoutine(EndFailedSwitch(), "ScreenManager.EndFailedSwitch");
}

Platform::Routine ScreenManager::EndFailedSwitch() {
  auto hide = HideFader();
  co_await hide;
  sceneSwitchInProcess_ = false;
  if (BaseScreen* screen = ActiveScreen()) screen->ShowUI(std::string(), true);
}

// Works once per switch: it unsubscribes before starting the set-up, and the next switch
// subscribes anew.
void ScreenManager::ActiveSceneChanged(Platform::Scene*, Platform::Scene* nextScene) {
  if (activeSceneChanged_) Scenes().activeSceneChanged.Remove(activeSceneChanged_);
  activeSceneChanged_ = 0;
  StartInitScene(nextScene);
}

void ScreenManager::StartInitScene(Platform::Scene* scene) { StartRoutine(InitScene(scene), "ScreenManager.InitScene"); }

// Returns the first screen found in root order, passing over roots that are dead or about to be
// destroyed. InitScene searches descendants for the screen being left, but accepts the new screen
// just on a root object.
BaseScreen* ScreenManager::ScreenOf(Platform::Scene& scene, bool searchDescendants) {
  for (const auto& root : scene.RootObjects()) {
    if (!root || !root->IsAlive() || root->IsDestroyPending()) continue;
    if (auto* s = root->GetComponent<BaseScreen>()) return s;
    if (searchDescendants)
      if (auto* s = root->GetComponentInChildren<BaseScreen>(true)) return s;
  }
  return nullptr;
}

Platform::Routine ScreenManager::InitScene(Platform::Scene* scene) {
  if (!IsLoaded(scene)) {
    FailSwitch("the scene to set up is not loaded");
    co_return;
  }
  const std::string sceneName = scene->name();
  // 1.-2.
  if (auto* dialogs = UiServices::dialogsManager.get()) dialogs->Clear();
  // Released early, so another switch can start while this routine is suspended. That is why
  // activeScreen_ is read again after the waits below instead of trusting the local pointer.
  changeSceneLocker_ = false;
  // 3. The screen being left.
  if (IsLoaded(previousScene_)) {
    if (BaseScreen* old = ScreenOf(*previousScene_, true)) old->Destroy();
  }
  // 4.
  prevScene_ = activeScene_;
  // The old name has just moved to prevScene_; the reverse order would lose it. Setting up the
  // same scene again leaves both names equal.
  activeScene_ = sceneName;
  // 5. The screen component sits on one of the scene's root objects.
  BaseScreen* screen = ScreenOf(*scene, false);
  activeScreen_ = Platform::SceneObject::HandleOf(screen);
  if (!screen) {
    Platform::Log::Error(kScreenManagerArea, "scene " + sceneName + " has no screen component on a root object");
    FailSwitch("no screen to set up");
    co_return;
  }
  if (auto* dialogs = UiServices::dialogsManager.get()) dialogs->SetCamera(UiServices::mainCamera.get());
  {
    auto init = screen->Init();
    co_await init;
  }
  screen = activeScreen_.get();
  if (!screen) co_return;
  // 6. A broken set-up leaves the switch where it is until another switch completes.
  if (screen->IsInitBroken) co_return;
  // 7.
  screen->ForceHideUI(std::string());
  // 8. The cover's minimum time (milliseconds).
  if (currentMitHintMilliseconds_ > 0) {
    // Ticks divided by 10000 give milliseconds. With a minimum of 1500 and 4,000,000 ticks gone,
    // 400 ms have passed and the routine waits another 1.1 seconds; the set-up time thus counts
    // towards the minimum.
    const int64_t elapsedTicks = TimeManager::Clock().UtcNowTicks() - startCoverTime_;
    const float elapsed = static_cast<float>(elapsedTicks / 10000);
    if (currentMitHintMilliseconds_ > elapsed) co_await Platform::Seconds{(currentMitHintMilliseconds_ - elapsed) / 1000.0f};
  }
  // 9.
  screen = activeScreen_.get();
  if (!screen) co_return;
  {
    auto start = screen->DelayStart();
    co_await start;
  }
  co_await Platform::EndOfFrame{};
  // 10.
  screen = activeScreen_.get();
  // A screen that reports UnderCoverOnly keeps the cover up, yet its switch still finishes and
  // OnScreenChanged is raised.
  if (screen && !screen->UnderCoverOnly()) {
    auto hide = HideFader();
    co_await hide;
  }
  co_await Platform::EndOfFrame{};
  // 11.
  OnScreenChanged.Invoke();
  // Cleared after the event, so a listener that calls AddSwitchSceneToOrder still finds a switch
  // in process and gets the waiting action queued first.
  sceneSwitchInProcess_ = false;
}

Platform::Routine ScreenManager::HideFader() {
  if (LoadingScreenCover* cover = currentLoadingCover_.get()) {
    {
      auto hide = cover->Hide(nullptr);
      co_await hide;
    }
    // The handle is read again because the cover may have been destroyed while it was hiding.
    if (LoadingScreenCover* c = currentLoadingCover_.get()) c->gameObject().SetActive(false);
    co_return;
  }
  // With no cover to hide, the caller still resumes a frame later.
  co_await Platform::NextFrame{};
}

// ---- queued switch and start-up loading ----

void ScreenManager::AddSwitchSceneToOrder(const std::string& sceneName, std::function<void()> callback) {
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!queue) {
    Platform::Log::Error(kScreenManagerArea, "no main action queue; the switch to " + sceneName + " runs at once");
    SwitchActiveScene(sceneName, false, Platform::LoadSceneMode::Additive, SceneCoverType::TUTOR);
    if (callback) callback();
    return;
  }
  // The waiting action goes into the queue ahead of the switch, which would otherwise meet the
  // lock and be dropped. It finishes when sceneSwitchInProcess_ turns false.
  if (sceneSwitchInProcess_) {
    WaitForAResult::Data wait;
    wait.conditionCallback = [this](bool& done) { done = !sceneSwitchInProcess_; };
    queue->AddAction(std::make_shared<FXAction>(std::any(wait), WaitForAResult::kTypePrefix, Priority::MAJOR));
  }
  TimeIntervalCallbackAnimation::Data data;
  data.delay = 10;
  data.isShowOnStart = true;
  // The name and callback are captured by copy because the action runs after this method has
  // returned.
  data.callback = [this, sceneName, callback] {
    SwitchActiveScene(sceneName, false, Platform::LoadSceneMode::Additive, SceneCoverType::TUTOR);
    if (callback) callback();
  };
  queue->AddAction(std::make_shared<FXAction>(std::any(data), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

// sceneNames is a reference used again at the very end, so the caller's list must outlive the
// routine. The loop runs over a copy, which changes to that list during the waits cannot disturb.
Platform::Routine ScreenManager::LoadScenes(std::vector<std::string>& sceneNames, std::string mainSceneName) {
  (void)mainSceneName;
  float loaded = 0;
  const float count = static_cast<float>(sceneNames.size());
  const auto names = sceneNames;
  for (const auto& name : names) {
    auto op = Scenes().LoadSceneAsync(name, Platform::LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    while (!op->isDone) {
      if (op->progress >= 0.9f && !op->allowSceneActivation) op->allowSceneActivation = true;
      // Overall progress: with four names, loaded at 1 and the current scene at 0.5, listeners get
      // 1.5 / 4 = 0.375. An empty list does not enter the loop, so count is not zero here.
      OnLoadingProgress.Invoke((loaded + op->progress) / count);
      co_await Platform::NextFrame{};
    }
    if (op->failed) {
      // The chain goes on with the scenes that are open.
      Platform::Log::Error(kScreenManagerArea, "loading " + name + " failed: " + op->error);
      break;
    }
    loaded += op->progress;
  }
  // Emptied after a failed load as well, so an empty list means that loading has ended, not that
  // every scene is open.
  sceneNames.clear();
}

}  // namespace Tillbrook::Game

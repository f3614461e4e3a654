#include "app/PreloadManager.h"

#include "services/LoadingTracker.h"
#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "ui/framework/Preloader.h"

namespace Tillbrook::Game {

Preloader* PreloadManager::CurrentPreloader() const { return _currentPreloader.get(); }

void PreloadManager::SetViews(Preloader* preloader, Preloader* tutorPreloader) {
  _preloader = Platform::SceneObject::HandleOf(preloader);
  _tutorPreloader = Platform::SceneObject::HandleOf(tutorPreloader);
  // The choice is made when the manager is created; wired after that, it is made now.
  if (awake_) ChooseView();
}

void PreloadManager::SetLoadingTracker(Corvanta::Core::Trackers::LoadingTracker* tracker) {
  _loadingTracker = tracker;
  trackerHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(tracker));
}

std::vector<Corvanta::Core::Structure::IAppModule*> PreloadManager::dependencies() const {
  return {trackerHandle_ ? _loadingTracker : nullptr};
}

bool PreloadManager::ChoosesNewPlayerView(int32_t launches, int32_t consent) {
  return consent < 1 || (launches >= 1 && launches < TUTOR_AVAILABLE_FOR_NUMBER_SESSIONS1);
}

int32_t PreloadManager::NextLaunchNumber(int32_t launches, int32_t consent) {
  return consent > 1 && launches == 0 ? 6 : launches + 1;
}

void PreloadManager::Awake() {
  BaseAppModule::Awake();
  awake_ = true;
  if (_preloader || _tutorPreloader) ChooseView();
}

void PreloadManager::ChooseView() {
  if (_isPreloaderInited) return;
  const int32_t launches = Preferences::GetInt(LAUNCH_NUMBER_KEY, 0);
  const int32_t consent = Preferences::GetInt(kPrivacyPolicyKey, 0);
  newPlayerView_ = ChoosesNewPlayerView(launches, consent);
  Preloader* view = newPlayerView_ ? _tutorPreloader.get() : _preloader.get();
  if (!view) view = newPlayerView_ ? _preloader.get() : _tutorPreloader.get();
  _currentPreloader = Platform::SceneObject::HandleOf(view);
  _isPreloaderInited = true;
  if (!view) {
    Platform::Log::Error("PreloadManager:", "no loading view is wired; start-up runs without one");
    return;
  }
  view->gameObject().SetActive(true);
  view->InitBackground();
}

Platform::Routine PreloadManager::Init() {
  ChooseView();
  const int32_t launches = Preferences::GetInt(LAUNCH_NUMBER_KEY, 0);
  const int32_t consent = Preferences::GetInt(kPrivacyPolicyKey, 0);
  if (Preloader* view = _currentPreloader.get()) view->Show(trackerHandle_ ? _loadingTracker : nullptr);
  Preferences::SetInt(LAUNCH_NUMBER_KEY, NextLaunchNumber(launches, consent));
  Preferences::Save();
  SetIsInitialized(true);
  return {};
}

void PreloadManager::Hide() {
  if (hidden_) return;
  hidden_ = true;
  OnHidden.Invoke();
  for (auto* h : {&_preloader, &_tutorPreloader})
    if (Preloader* view = h->get()) view->Hide();
  _currentPreloader.reset();
  Platform::SceneObject::Destroy(&gameObject());
}

}  // namespace Tillbrook::Game

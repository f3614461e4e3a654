/*
 * Chooses a loading view once, shows it during Init and removes it in Hide. The views and Awake
 * may come in either order, as whichever comes second triggers the choice, with Init as the last
 * resort. The choice rests on the stored launch count, so it must be made before Init writes the
 * new one.
 */
#include "app/PreloadManager.h"

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "services/LoadingTracker.h"
#include "ui/framework/Preloader.h"

namespace Tillbrook::Game {

Preloader* PreloadManager::CurrentPreloader() const { return currentPreloader_.get(); }

void PreloadManager::SetViews(Preloader* preloader, Preloader* tutorPreloader) {
  preloader_ = Platform::SceneObject::HandleOf(preloader);
  tutorPreloader_ = Platform::SceneObject::HandleOf(tutorPreloader);
  // The choice is made when the manager is created; wired after that, it is made now.
  if (awake_) ChooseView();
}

void PreloadManager::SetLoadingTracker(Corvanta::Core::Trackers::LoadingTracker* tracker) {
  loadingTracker_ = tracker;
  // The handle tells whether the raw pointer beside it may still be used, so the two are set
  // together and the handle is tested first.
  trackerHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(tracker));
}

std::vector<Corvanta::Core::Structure::IAppModule*> PreloadManager::dependencies() const {
  // Without a live tracker the list holds one null entry; it is not empty.
  return {trackerHandle_ ? loadingTracker_ : nullptr};
}

bool PreloadManager::ChoosesNewPlayerView(int32_t launches, int32_t consent) {
  // The count is that of earlier launches. With consent 1, counts 1 to 4 give true, while 0 and 5
  // give false; with consent 0 any count gives true.
  return consent < 1 || (launches >= 1 && launches < TUTOR_AVAILABLE_FOR_NUMBER_SESSIONS1);
}

int32_t PreloadManager::NextLaunchNumber(int32_t launches, int32_t consent) {
  // Consent 2 with count 0 stores 6, past the new-player range, so the next launch gets the
  // regular view. Otherwise 0 becomes 1 and 4 becomes 5.
  return consent > 1 && launches == 0 ? 6 : launches + 1;
}

void PreloadManager::Awake() {
  BaseAppModule::Awake();
  awake_ = true;
  // Choosing with no view wired would use up the single choice, and views set later would never be
  // shown.
  if (preloader_ || tutorPreloader_) ChooseView();
}

int32_t PreloadManager::Consent(int32_t launches) const {
  if (consentAsked_) return Preferences::GetInt(kPrivacyPolicyKey, 0);
  return launches > 0 ? 1 : 0;
}

void PreloadManager::ChooseView() {
  if (isPreloaderInited_) return;
  const int32_t launches = Preferences::GetInt(LAUNCH_NUMBER_KEY, 0);
  const int32_t consent = Consent(launches);
  newPlayerView_ = ChoosesNewPlayerView(launches, consent);
  Preloader* view = newPlayerView_ ? tutorPreloader_.get() : preloader_.get();
  // Falls back to the other view if the chosen one is missing; newPlayerView_ keeps the rule's
  // answer even then.
  if (!view) view = newPlayerView_ ? preloader_.get() : tutorPreloader_.get();
  currentPreloader_ = Platform::SceneObject::HandleOf(view);
  isPreloaderInited_ = true;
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
  const int32_t consent = Consent(launches);
  if (Preloader* view = currentPreloader_.get()) view->Show(trackerHandle_ ? loadingTracker_ : nullptr);
  Preferences::SetInt(LAUNCH_NUMBER_KEY, NextLaunchNumber(launches, consent));
  Preferences::Save();
  SetIsInitialized(true);
  return {};
}

void PreloadManager::Hide() {
  if (hidden_) return;
  // Set before the event, so a listener that calls Hide again returns at once.
  hidden_ = true;
  OnHidden.Invoke();
  for (auto* h : {&preloader_, &tutorPreloader_})
    if (Preloader* view = h->get()) view->Hide();
  currentPreloader_.reset();
  Platform::SceneObject::Destroy(&gameObject());
}

}  // namespace Tillbrook::Game

/*
 * Feeds one view from two sources: the loading tracker moves the main bar, the percentage and the
 * hints through OnUpdate, and the resource manager's events move the download bar. Start
 * subscribes to the manager, so SetResourceManager has to run before it, while Show binds a
 * tracker at any time and replaces the earlier one. Each raw pointer is paired with a handle that
 * is checked before unsubscribing, since a source may be gone before the view. Hide and OnDestroy
 * both drop the subscriptions.
 */
#include "ui/framework/Preloader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "resources/BaseResourceManager.h"
#include "resources/BundleInfo.h"
#include "services/LoadingTracker.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kPreloaderArea = "Preloader:";

// Without an engine the time stays 0, so the first hint is never replaced.
double PlayTime() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().time : 0; }

}  // namespace

void Preloader::SetResourceManager(Corvanta::Core::ResourceManagement::BaseResourceManager* resources) {
  resourceManager_ = resources;
  resourceManagerHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(resources));
}

void Preloader::Start() {
  if (resourceManager_ && resourceManagerHandle_) {
    prepareHandler_ = resourceManager_->OnPrepareResourceDownloading.Add(
        [this](const Corvanta::Core::ResourceManagement::Data::BundleInfoList& list) { OnPrepareResourcesDownloading(list); });
    progressHandler_ = resourceManager_->OnDownloadingResourcesProgress.Add(
        [this](const BundleInfoPtr& bundle, float loaded) { OnDownloadingResourcesProgress(bundle, loaded); });
  }
  // Has to come before the copy below: a copy taken earlier would repeat this draw for the next
  // hint.
  ShowHint(Platform::Random::Global());
  // Goes on from where the game's sequence stands, without drawing from it.
  laterHints_ = Platform::Random::Global();
  nextHintTime_ = PlayTime() + kHintSeconds;
}

void Preloader::Show(Corvanta::Core::Trackers::LoadingTracker* loadingTracker) {
  // Drops the earlier tracker first, so a second Show does not leave two subscriptions. A null
  // tracker therefore just unbinds.
  Unbind();
  if (!loadingTracker) return;
  dataProvider_ = loadingTracker;
  dataProviderHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(loadingTracker));
  loadingHandler_ = loadingTracker->OnLoading.Add([this](float progress) { OnUpdate(progress); });
}

void Preloader::Unbind() {
  if (dataProvider_ && dataProviderHandle_ && loadingHandler_) dataProvider_->OnLoading.Remove(loadingHandler_);
  dataProvider_ = nullptr;
  dataProviderHandle_.reset();
  loadingHandler_ = 0;
}

void Preloader::OnUpdate(float progress) {
  // 1. Hints change only on progress changes, and only when the view has a hint line.
  if (hintText_ && PlayTime() >= nextHintTime_) {
    ShowHint(laterHints_);
    // Counted from now, not from the missed moment: after 35 seconds without progress the hint
    // changes once, not three times.
    nextHintTime_ = PlayTime() + kHintSeconds;
  }
  // 2.
  if (!dataProvider_) return;
  // 3.-4.
  if (Platform::TextLabel* label = progressText_.get()) {
    char text[16];
    // Rounds to the nearest percent, so 0.456 shows 46%. A value that is not finite shows 0%,
    // because lround has no defined result for it.
    std::snprintf(text, sizeof text, "%ld%%", std::lround(std::isfinite(progress) ? progress * 100.0f : 0.0f));
    label->SetText(text);
  }
  if (ProgressBar* bar = progressBar.get()) bar->SetAnimatedProgress(progress);
  // 5.
  if (!onCompleted_ && progress >= 1.0f) {
    // Set before the listeners run, so progress reported from inside one of them cannot raise the
    // event again. Nothing clears it, so the event comes at most once per view, even with a new
    // tracker.
    onCompleted_ = true;
    OnCompleted.Invoke();
  }
}

// A missing label or an empty list returns before the draw, so the generator is used only when a
// hint is really picked.
void Preloader::ShowHint(Platform::RandomGenerator& draws) {
  Platform::TextLabel* label = hintText_.get();
  if (!label) return;
  const Locale locale = UiServices::locale ? UiServices::locale() : Locale::en;
  auto it = hintsMap_.find(locale);
  if (it == hintsMap_.end() || it->second.empty()) {
    if (locale != Locale::en)
      Platform::Log::Error(kPreloaderArea, std::string("No localized hints for Locale ") + LocaleName(locale));
    it = hintsMap_.find(Locale::en);
  }
  if (it == hintsMap_.end() || it->second.empty()) {
    // Nothing to pick from: no hint, rather than a pick out of range.
    currentHint_.clear();
    label->SetText(std::string());
    return;
  }
  const auto& list = it->second;
  currentHint_ = list[static_cast<size_t>(draws.Range(0, static_cast<int32_t>(list.size())))];
  label->SetText(currentHint_);
}

void Preloader::OnPrepareResourcesDownloading(const std::vector<BundleInfoPtr>& bundles) {
  if (bundles.empty()) return;
  bundles_ = bundles;
  // The total grows with each announcement, as totalLoaded_ grows with finished bundles: sizes 10
  // and then 30 make 40.
  for (const auto& b : bundles)
    if (b && b->size > 0) totalSize_ += static_cast<float>(b->size);
  if (ProgressBar* bar = downloadProgressBar.get()) {
    bar->gameObject().SetActive(true);
    bar->SetNewValue(0);
  }
  if (Platform::TextLabel* hint = hintText_.get()) hint->gameObject().SetActive(false);
}

void Preloader::OnDownloadingResourcesProgress(const BundleInfoPtr& bundle, float loaded) {
  if (!bundle) return;
  // Has to precede the clamp, which would let NaN through because its comparisons are all false.
  if (!std::isfinite(loaded)) loaded = 0;
  loaded = std::clamp(loaded, 0.0f, 1.0f);
  if (totalSize_ > 0) {
    // Finished bundles count in full and the current one by its share: with sizes 10 and 30, the
    // first done and the second at 0.5, the value is (10 + 15) / 40 = 0.625.
    float value = (totalLoaded_ + static_cast<float>(bundle->size) * loaded) / totalSize_;
    value = std::clamp(value, 0.0f, 1.0f);
    // Within one bundle the bar only moves forward.
    if (bundle.get() == lastBundle_) value = std::max(value, lastBundleValue_);
    // Kept just to compare addresses and never dereferenced. A different bundle lifts the
    // forward-only floor.
    lastBundle_ = bundle.get();
    lastBundleValue_ = value;
    if (ProgressBar* bar = downloadProgressBar.get()) bar->SetAnimatedProgress(value);
  }
  // Comes after the bar's value is worked out. Adding the size first would count the bundle twice
  // in its last report: 0.5 instead of 0.25 for 10 of 40.
  if (loaded >= 1.0f && std::find(loadedBundles_.begin(), loadedBundles_.end(), bundle) == loadedBundles_.end()) {
    totalLoaded_ += static_cast<float>(bundle->size);
    loadedBundles_.push_back(bundle);
  }
}

void Preloader::InitBackground() {
  Platform::Canvas* canvas = canvasScaler_.get();
  if (!canvas || !Platform::Engine::HasCurrent()) return;
  auto& engine = Platform::Engine::Current();
  // A screen height of 0 gives aspect 1 and avoids a division by zero.
  const float screenAspect =
      engine.screenHeight() > 0 ? static_cast<float>(engine.screenWidth()) / static_cast<float>(engine.screenHeight()) : 1;
  // With the default background aspect of 0.5625, a 3:4 screen (0.75) gets 0 and a 9:20 screen
  // (0.45) gets 1. Equal aspects get 1.
  canvas->SetMatchWidthOrHeight(screenAspect > backgroundAspect ? 0.0f : 1.0f);
}

void Preloader::Hide() {
  Unbind();
  if (resourceManager_ && resourceManagerHandle_) {
    resourceManager_->OnPrepareResourceDownloading.Remove(prepareHandler_);
    resourceManager_->OnDownloadingResourcesProgress.Remove(progressHandler_);
  }
  // Cleared before the object is destroyed, so that OnDestroy does not remove the same handlers
  // again.
  resourceManager_ = nullptr;
  resourceManagerHandle_.reset();
  // The view's pictures are shapes drawn by the renderer: there are no textures to release.
  Platform::SceneObject::Destroy(&gameObject());
}

// Covers a view destroyed without Hide: the handlers capture this, and the sources would go on
// calling an object that no longer exists.
void Preloader::OnDestroy() {
  Unbind();
  if (resourceManager_ && resourceManagerHandle_) {
    resourceManager_->OnPrepareResourceDownloading.Remove(prepareHandler_);
    resourceManager_->OnDownloadingResourcesProgress.Remove(progressHandler_);
  }
}

}  // namespace Tillbrook::Game

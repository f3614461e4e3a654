/*
 * Brings in bundles in two ways. BaseResourceLoader::Load is a routine that loads them one at a
 * time behind a progress dialog and stops at the first failure, while
 * BaseEventResourceLoader::TryLoad hands the missing ones to a background queue. The presenter
 * runs Load on the map screen and offers a retry after a failure. Loader and presenter each hold a
 * shared alive flag that their destructors set to false, because routines and dialog callbacks can
 * outlast them and must check it before using their owner.
 */
#include "ui/framework/ResourceLoaders.h"

#include <algorithm>
#include <cctype>

#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "resources/BundleInfo.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameResourceManager.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/BundlesLoadingManager.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DownloadDialogs.h"
#include "ui/framework/LevelMapLoaderDialog.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kResourceLoadersArea = "ResourceLoader:";
using Corvanta::Analytics::AnalyticsValue;

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// ---- events ----

LoadingCompleteEvent::LoadingCompleteEvent(bool success, int64_t time) : HACustomEvent("loadingComplete") {
  AddParams("success", AnalyticsValue(success));
  AddParams("time", AnalyticsValue(time));
}

DownloadBundleCompleteEvent::DownloadBundleCompleteEvent(const std::string& name, bool success, float time)
    : HACustomEvent("downloadBundleComplete") {
  AddParams("name", AnalyticsValue(name));
  AddParams("success", AnalyticsValue(success));
  AddParams("time", AnalyticsValue(static_cast<double>(time)));
}

DownloadLevelBackgroundStartEvent::DownloadLevelBackgroundStartEvent(const std::string& name,
                                                                     const std::vector<std::string>& bundles)
    : HACustomEvent("downloadLevelBackgroundStart") {
  AddParams("name", AnalyticsValue(name));
  std::string joined;
  // The separator goes before each name but the first, so "a" and "b" give "a; b".
  for (size_t i = 0; i < bundles.size(); ++i) joined += (i ? "; " : "") + bundles[i];
  AddParams("bundles", AnalyticsValue(joined));
}

DownloadLevelBackgroundCompleteEvent::DownloadLevelBackgroundCompleteEvent(const std::string& name, bool success, float time)
    : HACustomEvent("downloadLevelBackgroundComplete") {
  AddParams("name", AnalyticsValue(name));
  AddParams("success", AnalyticsValue(success));
  AddParams("time", AnalyticsValue(static_cast<double>(time)));
}

// ---- foreground loads ----

BaseResourceLoader::BaseResourceLoader(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager)
    : resourceManager_(resourceManager),
      resourceManagerHandle_(Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(resourceManager))) {}

// The flag drops before the dialog is destroyed, so a Load that is still suspended ends at its
// next check instead of using a dead loader.
BaseResourceLoader::~BaseResourceLoader() {
  *alive_ = false;
  if (progressDialogMediator_) progressDialogMediator_->Destroy();
}

// Gives the raw pointer out only while the handle still holds, so callers have to check for null
// each time they ask, above all after a wait.
Corvanta::Core::ResourceManagement::ExtensibleResourceManager* BaseResourceLoader::resourceManager() const {
  return resourceManagerHandle_ ? resourceManager_ : nullptr;
}

std::string BaseResourceLoader::LocalizedOrKey(const std::string& key) {
  std::string text = Corvanta::Core::Utils::CStringUtils::Localize(key);
  return text.empty() ? key : text;
}

// The argument is not used: the answer is about BundleName(), and it is false without a resource
// manager.
bool BaseResourceLoader::IsAvailable(const std::string&) const {
  auto* rm = resourceManager();
  return rm && rm->IsAvailableResourcePack(BundleName());
}

std::vector<std::string> BaseResourceLoader::GetBundlesToLoad() const {
  const std::string name = BundleName();
  if (IsAvailable(name)) return {};
  return {name};
}

void BaseResourceLoader::OnPrepareResourcesDownloading(const std::vector<BundleInfoPtr>& bundles) {
  if (bundles.empty()) return;
  bundles_ = bundles;
  // Starts again with each announcement, so the total covers the latest list alone: 10 and then 30
  // leave 30, not 40. An empty announcement returns above and keeps the old total.
  totalSize_ = 0;
  for (const auto& b : bundles)
    if (b && b->size > 0) totalSize_ += b->size;
}

void BaseResourceLoader::OnDownloadingResourcesProgress(const BundleInfoPtr& bundle, float loaded) {
  if (!bundle) return;
  if (!(loaded >= 0)) loaded = 0;  // also NaN
  // The total serves here just as a gate: with no announced size the bar stays where it is.
  if (totalSize_ > 0 && progressDialogMediator_) {
    // Each bundle is announced alone and the dialog resets its bar when the next one starts: the bar
    // shows the current bundle's share, forward only.
    float value = std::min(loaded, 1.0f);
    // Reports of 0.6 and then 0.4 for the same bundle keep the bar at 0.6.
    if (bundle.get() == currentBundle_) value = std::max(value, lastProgress_);
    currentBundle_ = bundle.get();
    lastProgress_ = value;
    progressDialogMediator_->OnProgress(value);
  }
  if (loaded >= 1.0f && std::find(loadedBundles_.begin(), loadedBundles_.end(), bundle) == loadedBundles_.end()) {
    totalLoaded_ += static_cast<float>(bundle->size);
    loadedBundles_.push_back(bundle);
  }
}

void BaseResourceLoader::OnSuccess(bool success, const std::string& name) {
  // Measured from the start of the whole Load, not of this bundle: two bundles that take 4 and 6
  // report at least 4 and 10.
  const float time = static_cast<float>(TimeManager::Now() - startLoadingTime_);
  DialogFramework::SendAnalytics(GetDownloadSuccessEvent(name, success, time));
}

// Can be called again without effect, since the pointer is reset. Progress that arrives afterwards
// finds no mediator and skips the bar.
void BaseResourceLoader::CloseProgressDialog() {
  if (!progressDialogMediator_) return;
  progressDialogMediator_->CloseDialog();
  progressDialogMediator_->Destroy();
  progressDialogMediator_.reset();
}

// Calls onComplete with false at the first failed bundle, or with true after all bundles and the
// factories are done. It does not call it when the loader is destroyed midway. An empty list still
// shows the dialog and ends with true.
Platform::Routine BaseResourceLoader::Load(std::function<void(bool)> onComplete) {
  // A copy kept in the routine itself: after a wait the loader may be gone, and reading the alive_
  // member would already touch freed memory.
  auto alive = alive_;
  // 1.
  startLoadingTime_ = TimeManager::Now();
  // Duplicates are dropped and the order is kept, so the title's count matches the real loads: a,
  // b, a becomes a, b and counts to 2.
  std::vector<std::string> names;
  for (const auto& n : GetBundlesToLoad())
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  int counter = 0;
  // 2. The progress dialog, and its appear.
  auto appeared = std::make_shared<bool>(false);
  progressDialogMediator_ = std::make_shared<LevelMapLoaderDialogMediator>([appeared] { *appeared = true; });
  progressDialogMediator_->ShowDialog();
  // Without a dialog nothing would raise the appeared flag, and the wait below would last as long
  // as the loader.
  if (!progressDialogMediator_->GetDialog()) {
    Platform::Log::Warning(kResourceLoadersArea, "the progress dialog could not be made; the load goes on without it");
    *appeared = true;
  }
  // Captures the two flags and not this, so the condition can still be tested after the loader is
  // gone, and it then ends the wait.
  auto dialogUp = [appeared, alive] { return *appeared || !*alive; };
  if (!dialogUp()) co_await Platform::Until{dialogUp};
  if (!*alive) co_return;
  // 3. Download announcements, until the routine ends.
  Platform::Subscription announcements;
  if (auto* rm = resourceManager())
    if (auto* provider = rm->assetProvider())
      announcements = provider->OnPrepareResourceDownloading.Subscribe(
          [this](const std::vector<BundleInfoPtr>& bundles) { OnPrepareResourcesDownloading(bundles); });
  // 4.
  for (const auto& name : names) {
    ++counter;
    if (progressDialogMediator_) progressDialogMediator_->SetLoadTitle(counter, static_cast<int>(names.size()));
    // Lifts the forward-only floor, so the new bundle's bar can start from 0 again.
    currentBundle_ = nullptr;
    lastProgress_ = 0;
    // Shared with the completion callback and false until it reports success, so a load that ends
    // without calling back counts as failed.
    auto loadedFlag = std::make_shared<bool>(false);
    auto* rm = resourceManager();
    if (rm) {
      auto routine = rm->LoadResource(
          name,
          [this, alive](const BundleInfoPtr& b, float p) {
            if (*alive) OnDownloadingResourcesProgress(b, p);
          },
          [this, alive, loadedFlag, name](bool success) {
            *loadedFlag = success;
            if (*alive) OnSuccess(success, name);
          });
      if (routine.Valid()) co_await routine;
      // Has to follow each wait before any member is used: the loader may have been destroyed in
      // the meantime.
      if (!*alive) co_return;
    } else {
      Platform::Log::Error(kResourceLoadersArea, "no resource module: " + name + " cannot be loaded");
      // The failure goes to analytics here too, because no completion callback will run to send
      // it.
      OnSuccess(false, name);
    }
    // The names after the failed one are not tried. The progress dialog closes before the error
    // dialog opens, so the two do not overlap.
    if (!*loadedFlag) {
      CloseProgressDialog();
      infoDialog_ =
          std::make_shared<InfoDialogMediator>(LocalizedOrKey(TitleErrorDialog), LocalizedOrKey(TextErrorDialog), nullptr);
      infoDialog_->ShowDialog();
      if (onComplete) onComplete(false);
      co_return;
    }
  }
  // 5. The game's factories take what the new bundles brought.
  if (GameResourceManager* game = UiServices::gameResourceManager.get()) {
    auto init = game->Init();
    if (init.Valid()) co_await init;
    if (!*alive) co_return;
  }
  // Closed before the callback, which therefore runs with no progress dialog left from this load.
  CloseProgressDialog();
  if (onComplete) onComplete(true);
}

// ---- background loads of events ----

BaseEventResourceLoader::BaseEventResourceLoader(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager,
                                                 std::optional<std::vector<std::string>> neededBundles)
    : BaseResourceLoader(resourceManager), neededBundles_(std::move(neededBundles)) {}

// An unset list answers false, but a set and empty one answers true, even without a resource
// manager, because the overload's loop finds nothing missing.
bool BaseEventResourceLoader::IsAvailable(const std::string&) const {
  if (!neededBundles_) return false;
  return IsAvailable(*neededBundles_);
}

bool BaseEventResourceLoader::IsAvailable(const std::vector<std::string>& bundles) const {
  auto* rm = resourceManager();
  for (const auto& b : bundles)
    if (!rm || !rm->IsAvailableResourcePack(b)) return false;
  return true;
}

// Lists just what is missing. Without a resource manager every needed bundle counts as missing, so
// Load then fails at the first one instead of reporting success.
std::vector<std::string> BaseEventResourceLoader::GetBundlesToLoad() const {
  std::vector<std::string> out;
  if (!neededBundles_) return out;
  auto* rm = resourceManager();
  for (const auto& b : *neededBundles_)
    if (!rm || !rm->IsAvailableResourcePack(b)) out.push_back(b);
  return out;
}

// Bundles already present are skipped without a call to arrival. With a present, b in the summary
// and c unlisted, a is passed over, b is queued and answered through the queue, and c is answered
// false at once.
void BaseEventResourceLoader::TryLoad(std::function<void(const std::string& bundle, bool arrived)> arrival) {
  auto* rm = resourceManager();
  if (!neededBundles_) return;
  const auto* listed = rm && rm->context().summaryBundles ? rm->context().summaryBundles() : nullptr;
  BundlesLoadingManager* queue = UiServices::bundlesLoadingManager.get();
  for (const auto& needed : *neededBundles_) {
    if (rm && rm->IsAvailableResourcePack(needed)) continue;
    // Only the listed name is lowered, so the needed names must already be in lower case: "Map_1"
    // in the summary matches "map_1" but not "Map_1".
    const bool inSummary = listed && std::any_of(listed->begin(), listed->end(),
                                                 [&](const BundleInfoPtr& b) { return b && Lower(b->name) == needed; });
    if (inSummary && queue) {
      // Stays empty when the caller gave no callback, so the queue is not handed a wrapper around
      // an empty function. The name is captured by copy because the answer may come after the
      // loader and its list are gone.
      BundlesLoadingManager::Arrival told;
      if (arrival) told = [arrival, needed](bool arrived) { arrival(needed, arrived); };
      queue->LoadBundle(needed, std::move(told));
      continue;
    }
    if (inSummary) Platform::Log::Error(kResourceLoadersArea, "no bundle queue module: " + needed + " is not queued");
    if (arrival) arrival(needed, false);
  }
}

// ---- the start-of-map presenter ----

LoadAbsentEssentialResourcesPresenter::LoadAbsentEssentialResourcesPresenter(BaseScreen* levelMapScreen,
                                                                             std::shared_ptr<BaseResourceLoader> loader)
    : loader_(std::move(loader)), levelMapScreen_(Platform::SceneObject::HandleOf(levelMapScreen)) {}

// Lowering the flag first turns any later dialog or load callback into a no-op, and Destroy then
// stops the running load.
LoadAbsentEssentialResourcesPresenter::~LoadAbsentEssentialResourcesPresenter() {
  *alive_ = false;
  Destroy();
}

bool LoadAbsentEssentialResourcesPresenter::NeedsToShowView() {
  if (!loader_) return false;
  return std::any_of(essentialBundles_.begin(), essentialBundles_.end(),
                     [this](const std::string& b) { return !loader_->IsAvailable(b); });
}

void LoadAbsentEssentialResourcesPresenter::Show() {
  BaseScreen* screen = levelMapScreen_.get();
  if (!screen || !loader_) {
    Platform::Log::Error(kResourceLoadersArea, "no map screen or loader for the essential bundles; nothing to wait for");
    // Completes although nothing was loaded, so whoever waits for the presenter can go on.
    wasShown_ = true;
    Complete();
    return;
  }
  // Held weakly by the callbacks: an expired pointer or a false value both mean the presenter is
  // gone.
  std::weak_ptr<bool> alive = alive_;
  routine_ = screen->StartRoutine(loader_->Load([this, alive](bool success) {
    if (auto a = alive.lock(); a && *a) OnLoaded(success);
  }),
                                  "LoadAbsentEssentialResourcesPresenter.Load");
  wasShown_ = true;
}

void LoadAbsentEssentialResourcesPresenter::OnLoaded(bool success) {
  // This runs inside the load routine. Dropping the handle first keeps a callback that ends in
  // Destroy from stopping the routine it is called from.
  routine_ = {};
  if (success) {
    Complete();
    return;
  }
  // The loader showed its own notice; after it, this dialog offers a retry with YES.
  std::weak_ptr<bool> alive = alive_;
  // The retry goes through Show again, so a new Load asks afresh which bundles are needed and does
  // not continue the failed one.
  infoDialog_ = std::make_shared<DownloadErrorDialogMediator>(
      Corvanta::Core::Utils::CStringUtils::Localize("title_error_downloading_dialog"),
      Corvanta::Core::Utils::CStringUtils::Localize("standard_text_check_internet"), [this, alive] {
        if (auto a = alive.lock(); a && *a) Show();
      });
  infoDialog_->ShowDialog();
}

void LoadAbsentEssentialResourcesPresenter::Complete() {
  if (callToComplete_) {
    // Called through a copy, because the callback may destroy the presenter and with it the stored
    // function while it is still running.
    auto callback = callToComplete_;
    callback(this);
  }
}

// Stops the load without calling callToComplete_. A second call finds an empty handle.
void LoadAbsentEssentialResourcesPresenter::Destroy() {
  routine_.Stop();
  routine_ = {};
}

}  // namespace Tillbrook::Game

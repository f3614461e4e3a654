/*
 * Downloads bundles one at a time in the background, and turns the events of the start-up download
 * into a loading percentage. Background requests gather in a queue that a single routine drains
 * from the front; for each name a nested routine checks the connection, loads the bundle and
 * leaves the result in a shared flag, after which the askers are told. The start-up module adds up
 * the announced sizes and raises its percentage as bundles report progress. Both modules pair a
 * raw pointer with a handle and use the pointer only while the handle still resolves.
 */
#include "ui/framework/BundlesLoadingManager.h"

#include <algorithm>

#include "core/BaseAppManager.h"
#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "resources/BundleInfo.h"
#include "resources/ExtensibleResourceManager.h"
#include "server/BackendServer.h"
#include "services/LoadingTracker.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/ResourceLoaders.h"

namespace Tillbrook::Game {

// ---- background queue ----

void BundlesLoadingManager::SetResourceManager(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager) {
  resourceManager_ = resourceManager;
  resourceHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(resourceManager));
}

// When the manager was never set or is gone, the list holds one null entry instead of being empty.
std::vector<Corvanta::Core::Structure::IAppModule*> BundlesLoadingManager::dependencies() const {
  return {resourceHandle_ ? resourceManager_ : nullptr};
}

Platform::Routine BundlesLoadingManager::Init() {
  loadingQueue_.clear();
  return BaseAppModule::Init();
}

bool BundlesLoadingManager::IsQueued(const std::string& name) const {
  return std::any_of(loadingQueue_.begin(), loadingQueue_.end(), [&name](const Queued& q) { return q.name == name; });
}

void BundlesLoadingManager::LoadBundle(const std::string& bundleName, Arrival arrival) {
  auto waiting = std::find_if(loadingQueue_.begin(), loadingQueue_.end(), [&](const Queued& q) { return q.name == bundleName; });
  if (waiting != loadingQueue_.end()) {
    // Joining the waiting entry means one download answers several askers, in the order they
    // asked.
    if (arrival) waiting->arrivals.push_back(std::move(arrival));
    return;
  }
  Queued queued{bundleName, {}};
  if (arrival) queued.arrivals.push_back(std::move(arrival));
  loadingQueue_.push_back(std::move(queued));
  if (isDownloading_) return;
  // Set before the routine starts, so a request made from inside it only joins the queue and no
  // second routine runs beside the first.
  isDownloading_ = true;
  StartRoutine(QueueRoutine(), "BundlesLoadingManager.Queue");
}

Platform::Routine BundlesLoadingManager::QueueRoutine() {
  while (!loadingQueue_.empty()) {
    // The entry leaves the queue before the download begins, so the same name asked for meanwhile
    // gets a new entry, and changes to the queue during the wait cannot touch this one.
    Queued next = std::move(loadingQueue_.front());
    loadingQueue_.pop_front();
    // Starts as false, so each early exit of the nested routine counts as not arrived. It is
    // shared because the load callback writes to it as well.
    auto arrived = std::make_shared<bool>(false);
    auto one = BundleRoutine(next.name, arrived);
    co_await one;
    if (!*arrived) Platform::Log::Warning("BundlesLoadingManager", "the bundle " + next.name + " was not downloaded");
    // An asker may call LoadBundle from here: the flag is still set, so the name is appended and
    // the outer loop picks it up.
    for (const auto& tell : next.arrivals)
      if (tell) tell(*arrived);
  }
  isDownloading_ = false;
}

Platform::Routine BundlesLoadingManager::BundleRoutine(std::string name, std::shared_ptr<bool> arrived) {
  BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection();
  // The connectivity check takes at least a frame, also when there is no connection to ask.
  Platform::Routine check;
  if (server) check = server->ForceCheckConnection();
  if (check.Valid()) {
    co_await check;
  } else {
    co_await Platform::NextFrame{};
  }
  // Looked up after the wait, since the manager may have gone away in the meantime.
  auto* rm = resourceHandle_ ? resourceManager_ : nullptr;
  const auto& summary =
      rm ? rm->context().summaryBundles : std::function<const Corvanta::Core::ResourceManagement::Data::BundleInfoList*()>();
  const auto* listed = summary ? summary() : nullptr;
  // Leaving here keeps the flag false and sends no analytics event; the event below is for loads
  // that were really attempted, failed ones included.
  if (!rm || !server || !server->IsOnline() || !listed || listed->empty()) co_return;
  const int64_t start = TimeManager::Now();
  auto load = rm->LoadResource(name, nullptr, [name, start, arrived](bool success) {
    *arrived = success;
    DialogFramework::SendAnalytics(DownloadBundleCompleteEvent(name, success, static_cast<float>(TimeManager::Now() - start)));
  });
  if (load.Valid()) co_await load;
}

// ---- start-up download progress ----

void FakeDownloadingManager::SetLoadingTracker(Corvanta::Core::Trackers::LoadingTracker* tracker) {
  loadingTracker_ = tracker;
  trackerHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(tracker));
}

void FakeDownloadingManager::SetResourceManager(Corvanta::Core::ResourceManagement::BaseResourceManager* resourceManager) {
  resourceManager_ = resourceManager;
  resourceHandle_ = Platform::SceneObject::HandleOf(static_cast<Platform::Component*>(resourceManager));
}

std::vector<Corvanta::Core::Structure::IAppModule*> FakeDownloadingManager::dependencies() const {
  // Only the tracker is listed. The resource manager is not a declared dependency, because Init
  // listens to it while it is still initializing and waits for it there.
  return {trackerHandle_ ? loadingTracker_ : nullptr};
}

void FakeDownloadingManager::StopListening() {
  prepare_.Reset();
  progress_.Reset();
}

Platform::Routine FakeDownloadingManager::Init() {
  if (auto* rm = resourceHandle_ ? resourceManager_ : nullptr) {
    prepare_ = rm->OnPrepareResourceDownloading.Subscribe(
        [this](const Corvanta::Core::ResourceManagement::Data::BundleInfoList& list) { OnPrepareResourceDownloading(list); });
    progress_ = rm->OnDownloadingResourcesProgress.Subscribe(
        [this](const BundleInfoPtr& bundle, float loaded) { OnDownloadingResourcesProgress(bundle, loaded); });
  }
  // Three things end the wait: a handler below already finished this module, the resource manager
  // is absent, or it is initialized. The handle is tested on each check, so a manager destroyed
  // during the wait does not block start-up.
  auto done = [this] {
    auto* rm = resourceHandle_ ? resourceManager_ : nullptr;
    return IsInitialized() || !rm || rm->IsInitialized();
  };
  co_await Platform::Until{done};
  StopListening();
  SetIsInitialized(true);
}

void FakeDownloadingManager::OnPrepareResourceDownloading(const std::vector<BundleInfoPtr>& bundles) {
  // An empty announcement means there is nothing to download, so the module finishes at once.
  if (bundles.empty()) {
    StopListening();
    SetIsInitialized(true);
    return;
  }
  // Sizes are added to the running total: announcements of 100 and then 50 make 150. Null entries
  // and sizes of zero or less add nothing.
  for (const auto& b : bundles)
    if (b && b->size > 0) totalSize_ += b->size;
}

void FakeDownloadingManager::OnDownloadingResourcesProgress(const BundleInfoPtr& bundle, float loaded) {
  if (!bundle) return;
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(loaded >= 0)) loaded = 0;
  loaded = std::min(loaded, 1.0f);
  // No announced size: the bar is not moved (and never divided by zero).
  if (totalSize_ > 0) {
    // With 200 announced, 50 already finished and a bundle of 100 half loaded, this is (50 + 100 *
    // 0.5) / 200 = 0.5.
    const float value = (totalLoaded_ + static_cast<float>(bundle->size) * loaded) / static_cast<float>(totalSize_);
    // The current percentage is the lower bound, so the bar never moves back: at 0.5, a computed
    // 0.3 leaves it at 0.5.
    SetLoadedPercent(std::clamp(value, LoadedPercent(), 1.0f));
  }
  // A finished bundle may report 1.0 more than once; the list lets its size enter the finished
  // total a single time. Bundles are matched by pointer, not by name.
  if (loaded >= 1.0f && std::find(loadedBundles_.begin(), loadedBundles_.end(), bundle) == loadedBundles_.end()) {
    totalLoaded_ += static_cast<float>(bundle->size);
    loadedBundles_.push_back(bundle);
  }
  if (totalSize_ > 0 && totalLoaded_ >= static_cast<float>(totalSize_)) {
    StopListening();
    SetIsInitialized(true);
  }
}

}  // namespace Tillbrook::Game

#pragma once
// Background bundle downloads: a queue module that downloads one bundle after another while the
// player goes on playing; and the optional start-up module that turns the start-up download into
// loading progress.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::ResourceManagement {
class BaseResourceManager;
class ExtensibleResourceManager;
namespace Data {
class BundleInfo;
}
}  // namespace Corvanta::Core::ResourceManagement
namespace Corvanta::Core::Trackers {
class LoadingTracker;
}

namespace Tillbrook::Game {

class BundlesLoadingManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  void SetResourceManager(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  // Whether the bundle arrived: told once per ask, on the main thread, when its download ends (false
  // also when it could not even begin: no connection, no bundle list, no resource module).
  using Arrival = std::function<void(bool arrived)>;

  // Queues a background download; a name already waiting is not queued twice (one being downloaded
  // can be queued again), its asker is told with the first one's.
  void LoadBundle(const std::string& bundleName, Arrival arrival = {});

  bool IsDownloading() const { return isDownloading_; }
  size_t QueueCount() const { return loadingQueue_.size(); }
  bool IsQueued(const std::string& name) const;

  std::string ClassName() const override { return "BundlesLoadingManager"; }

 private:
  struct Queued {
    std::string name;
    std::vector<Arrival> arrivals;
  };
  Platform::Routine QueueRoutine();
  Platform::Routine BundleRoutine(std::string name, std::shared_ptr<bool> arrived);

  std::deque<Queued> loadingQueue_;
  Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager_ = nullptr;
  Platform::Handle<Platform::Component> resourceHandle_;
  bool isDownloading_ = false;
};

// Turns the start-up download of bundles into this module's loading progress.
class FakeDownloadingManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using BundleInfoPtr = std::shared_ptr<Corvanta::Core::ResourceManagement::Data::BundleInfo>;

  void SetLoadingTracker(Corvanta::Core::Trackers::LoadingTracker* tracker);
  void SetResourceManager(Corvanta::Core::ResourceManagement::BaseResourceManager* resourceManager);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  void OnPrepareResourceDownloading(const std::vector<BundleInfoPtr>& bundles);
  void OnDownloadingResourcesProgress(const BundleInfoPtr& bundle, float loaded);

  int64_t totalSize() const { return totalSize_; }
  float totalLoaded() const { return totalLoaded_; }
  std::string ClassName() const override { return "FakeDownloadingManager"; }

 private:
  void StopListening();

  Corvanta::Core::Trackers::LoadingTracker* loadingTracker_ = nullptr;
  Platform::Handle<Platform::Component> trackerHandle_;
  Corvanta::Core::ResourceManagement::BaseResourceManager* resourceManager_ = nullptr;
  Platform::Handle<Platform::Component> resourceHandle_;
  std::vector<BundleInfoPtr> loadedBundles_;
  int64_t totalSize_ = 0;
  float totalLoaded_ = 0;
  Platform::Subscription prepare_, progress_;
};

}  // namespace Tillbrook::Game

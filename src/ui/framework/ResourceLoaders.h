#pragma once
// Loading the bundles a feature needs after start-up: in the foreground behind a progress dialog,
// with an error dialog when a download fails (BaseResourceLoader and the features' loaders derived
// from it); in the background through the queue module (BaseEventResourceLoader, for live-ops events,
// only checks and requests). The start-of-map presenter that loads missing essential bundles, and the
// analytics events of loading and downloads.
//
// The progress dialog's bar stays within 0..1 and never moves back while one bundle downloads; a
// download announced with no size does not move it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/views/EventableAnimation.h"

namespace Corvanta::Core::ResourceManagement {
class ExtensibleResourceManager;
namespace Data {
class BundleInfo;
}
}  // namespace Corvanta::Core::ResourceManagement

namespace Tillbrook::Game {

class BaseScreen;
class DownloadErrorDialogMediator;
class InfoDialogMediator;
class LevelMapLoaderDialogMediator;

using BundleInfoPtr = std::shared_ptr<Corvanta::Core::ResourceManagement::Data::BundleInfo>;

// ---- analytics events ----

class LoadingCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  LoadingCompleteEvent(bool success, int64_t time);
};
class DownloadBundleCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  DownloadBundleCompleteEvent(const std::string& name, bool success, float time);
};
class DownloadLevelBackgroundStartEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  DownloadLevelBackgroundStartEvent(const std::string& name, const std::vector<std::string>& bundles);
};
class DownloadLevelBackgroundCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  DownloadLevelBackgroundCompleteEvent(const std::string& name, bool success, float time);
};

// ---- foreground loads ----

class BaseResourceLoader : public IDestroyable {
 public:
  static constexpr const char* TitleErrorDialog = "title_error_downloading_dialog";
  static constexpr const char* TextErrorDialog = "standard_text_check_internet";

  explicit BaseResourceLoader(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager);
  ~BaseResourceLoader() override;
  BaseResourceLoader(const BaseResourceLoader&) = delete;
  BaseResourceLoader& operator=(const BaseResourceLoader&) = delete;

  void Destroy() override {}
  // A routine the caller runs (on its screen); calls onComplete(true) or onComplete(false) at its end.
  virtual Platform::Routine Load(std::function<void(bool)> onComplete);
  virtual Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) = 0;
  virtual std::string BundleName() const { return {}; }
  // Whether the loader's own bundle is available; the argument serves loaders that read it.
  virtual bool IsAvailable(const std::string& bundleName) const;
  virtual std::vector<std::string> GetBundlesToLoad() const;

  // For tools and tests.
  int64_t totalSize() const { return totalSize_; }
  float totalLoaded() const { return totalLoaded_; }
  LevelMapLoaderDialogMediator* progressDialog() const { return progressDialogMediator_.get(); }
  InfoDialogMediator* infoDialog() const { return infoDialog_.get(); }
  float lastProgress() const { return lastProgress_; }

 protected:
  void OnPrepareResourcesDownloading(const std::vector<BundleInfoPtr>& bundles);
  void OnDownloadingResourcesProgress(const BundleInfoPtr& bundle, float loaded);
  void OnSuccess(bool success, const std::string& name);
  void CloseProgressDialog();
  Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager() const;
  static std::string LocalizedOrKey(const std::string& key);

  std::shared_ptr<LevelMapLoaderDialogMediator> progressDialogMediator_;
  int64_t totalSize_ = 0;
  float totalLoaded_ = 0;
  std::vector<BundleInfoPtr> bundles_;
  std::vector<BundleInfoPtr> loadedBundles_;
  int64_t startLoadingTime_ = 0;
  std::shared_ptr<InfoDialogMediator> infoDialog_;

 private:
  Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager_;
  Platform::Handle<Platform::Component> resourceManagerHandle_;
  const void* currentBundle_ = nullptr;
  float lastProgress_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- background loads of live-ops events ----

class BaseEventResourceLoader : public BaseResourceLoader {
 public:
  BaseEventResourceLoader(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager,
                          std::optional<std::vector<std::string>> neededBundles);

  // Ignores its argument: false without a list, else whether every needed bundle is available.
  bool IsAvailable(const std::string& bundleName) const override;
  bool IsAvailable(const std::vector<std::string>& bundles) const;
  std::vector<std::string> GetBundlesToLoad() const override;
  virtual bool CheckLoadRequirements() const { return true; }
  // Queues every needed bundle that is not available and that the start-up summary lists. With an
  // asker, it is told of each of those bundles whether it arrived (at once, false, for one that cannot
  // be queued: no summary list, not listed, no queue module).
  void TryLoad(std::function<void(const std::string& bundle, bool arrived)> arrival = {});
  void UpdateResourceList(std::optional<std::vector<std::string>> bundles) { neededBundles_ = std::move(bundles); }

 protected:
  std::optional<std::vector<std::string>> neededBundles_;
};

// The loader of the bundle the map needs before it is used.
class RadevoEssentialResourcesLoader : public BaseResourceLoader {
 public:
  using BaseResourceLoader::BaseResourceLoader;
  std::string BundleName() const override { return "convert_to_radevo"; }
  Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) override {
    return DownloadLevelBackgroundCompleteEvent(name, success, time);
  }
};

// ---- the start-of-map presenter ----

class LoadAbsentEssentialResourcesPresenter : public IStartViewPresenter {
 public:
  LoadAbsentEssentialResourcesPresenter(BaseScreen* levelMapScreen, std::shared_ptr<BaseResourceLoader> loader);
  ~LoadAbsentEssentialResourcesPresenter() override;

  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {}
  void Show() override;
  void Complete() override;
  bool NeedsToShowView() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.LoadAbsentEssentialResourcesPresenter"; }

  DownloadErrorDialogMediator* errorDialog() const { return infoDialog_.get(); }

 private:
  void OnLoaded(bool success);

  std::function<void()> callToShow_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
  std::shared_ptr<BaseResourceLoader> loader_;
  Platform::Handle<BaseScreen> levelMapScreen_;
  Platform::RoutineHandle routine_;
  std::vector<std::string> essentialBundles_{"convert_to_radevo"};
  std::shared_ptr<DownloadErrorDialogMediator> infoDialog_;
  bool wasShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game

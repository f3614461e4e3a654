#pragma once
// The resource module: during start-up it picks an asset provider by the build's resource mode,
// lets it load the assets and hands every loaded source to every asset user (the registered
// factories, then the modules of the application object that take assets themselves).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "resources/AssetProvider.h"
#include "resources/BaseFactory.h"
#include "resources/BundleLists.h"

namespace Corvanta::Core::ResourceManagement {

class BaseResourceManager : public Structure::BaseAppModule {
 public:
  BaseResourceManager();
  ~BaseResourceManager() override;

  // The factories every resource module feeds, in registration order. A factory registered after a
  // module's Init began gets nothing from that start-up load.
  static void AddFactory(std::shared_ptr<BaseFactory> factory);
  static const std::vector<std::shared_ptr<BaseFactory>>& factories();
  static void ClearFactories();  // tests
  // The module that started its Init last (nullptr when none lives).
  static BaseResourceManager* instance();

  // Subscription points for the start-up load (forwarded from the provider only during it).
  Platform::Event<const Data::BundleInfoList&> OnPrepareResourceDownloading;
  Platform::Event<const Data::BundleInfoPtr&, float> OnDownloadingResourcesProgress;

  // Wiring, before Init:
  // The start-up summary module (the one dependency) and how to read its bundle list (nothing when
  // there is no summary yet).
  void SetSummary(Structure::IAppModule* summaryModule, std::function<const Data::BundleInfoList*()> bundles);
  // Where the packaged data lies (its "Bundles" folder), the application's own resources (empty:
  // "Resources" in the packaged data) and the persistent data folder (the download cache goes to
  // "Cache/Bundles" in it).
  void SetFolders(std::filesystem::path packagedData, std::filesystem::path resources, std::filesystem::path dataFolder);
  // Where the bundle events go (the analytics module's Send).
  void SetAnalytics(std::function<void(const Analytics::HACustomEvent&)> send);
  // The HTTP client for downloads (else the module makes and polls its own).
  void SetHttpClient(std::shared_ptr<Platform::HttpClient> client, bool pollEveryFrame);
  // Resource mode, console switch and version come from the build record; tests may replace them.
  void OverrideBuildSettings(AssetPacking mode, bool console, std::string appVersion);

  std::vector<Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  bool IsAvailableResourcePack(const std::string& resourceName) const;
  IAssetProvider* assetProvider() const { return provider_.get(); }
  const std::shared_ptr<IAssetProvider>& sharedProvider() const { return provider_; }
  const AssetsUsers& assetsUsers() const { return assetsUsers_; }
  const ResourceContext& context() const { return *context_; }

  virtual BundleUsageMode DefaultBindleUsageMode() const { return BundleUsageMode::Dynamic; }
  std::string ClassName() const override { return "BaseResourceManager"; }

 protected:
  void OnDestroy() override;
  virtual void SetInstance();
  // Fills the packaged dictionary from "Bundles/description.json".
  virtual Platform::Routine GetEmbeddedBundlesInfo(std::shared_ptr<Data::BundleDictionary> dictionary);
  virtual Platform::Routine CreateBundleAssetProvider();
  // The settings as they are for this start (build record unless overridden).
  void PrepareContext();

  std::shared_ptr<ResourceContext> context_;
  std::shared_ptr<IAssetProvider> provider_;
  AssetsUsers assetsUsers_;
  Structure::IAppModule* summaryManager_ = nullptr;

 private:
  static Platform::Routine InitRoutine(BaseResourceManager* self);
  static Platform::Routine CreatePlainProvider(BaseResourceManager* self);
  static Platform::Routine ReadDescription(BaseResourceManager* self, std::shared_ptr<Data::BundleDictionary> dictionary);

  std::filesystem::path packagedData_, resources_, dataFolder_;
  bool buildOverridden_ = false;
  AssetPacking overrideMode_ = AssetPacking::embeded;
  bool overrideConsole_ = false;
  std::string overrideVersion_;
};

}  // namespace Corvanta::Core::ResourceManagement

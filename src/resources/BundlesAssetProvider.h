#pragma once
// The bundle provider: loads a list of bundles, each by its route (the packaged file, the download
// cache or the server), offers them to the asset users (main bundles first), releases DontDestroy
// bundles at the end of start-up and sweeps unused Dynamic bundles every 5 seconds.
//
// Every bundle is checked against the descriptor it is loaded as (size and SHA-256 of the archive)
// before use: a download or a cached copy that differs is refused (a cached one is deleted) and the
// packaged copy stands in when there is one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/AssetProvider.h"
#include "resources/BundleCache.h"
#include "resources/BundleLists.h"

namespace Corvanta::Core::ResourceManagement::Loaders {

enum class BundleState { unknow = 0, local = 1, cache = 2, remote = 3 };

class BundlesAssetProvider : public IAssetProvider, public std::enable_shared_from_this<BundlesAssetProvider> {
 public:
  static constexpr const char* kActualBundlesList = "ActualBundlesList";
  static constexpr const char* kLastLoadedBundlesList = "LastLoadedBundlesList";
  static constexpr int LoadBundleTriesAmount = 3;

  BundlesAssetProvider(AssetsUsers users, Data::BundleInfoList remoteBundles, Data::BundleDictionary embedded,
                       std::shared_ptr<ResourceContext> context);
  ~BundlesAssetProvider() override;

  Platform::Routine LoadResources() override;
  // The plain provider loads no single bundles: nothing, at once.
  Platform::Routine LoadResource(std::string resourceName, OnComplete onComplete) override;
  Platform::Routine ReloadResource(std::string) override { return {}; }
  void UnloadResource(const std::string&) override {}
  bool IsLoaded() const override { return isLoaded_; }
  void OnAppInitialized() override;
  bool IsAvailableResourcePack(const std::string& resourceName) const override;
  // The summary's list is kept under "ActualBundlesList"; without one, the kept list is used.
  void Init() override;

  // Loads the list; the callback is told whether the load did its job: false when nothing loaded or
  // when a main bundle could not be loaded.
  Platform::Routine LoadBundles(Data::BundleInfoList bundles, std::function<void(bool)> callback);
  // The route of one bundle; the callback receives the loaded bundle or nothing.
  Platform::Routine LoadBundle(Data::BundleInfoPtr info, BundleWrapper::Completion callback);
  BundleState GetBundleState(const Data::BundleInfoPtr& info);

  // One pass of the periodic unloading.
  void SweepOnce();

  const std::vector<std::shared_ptr<BundleWrapper>>& currentBundles() const { return currentBundles_; }
  std::shared_ptr<BundleWrapper> FindWrapper(const std::string& name) const;
  const Data::BundleInfoList& mainBundles() const { return embeddedMainBundlesInfo_; }
  const Data::BundleInfoList& remoteBundles() const { return remoteBundlesInfo_; }
  const Data::BundleDictionary& embeddedBundles() const { return embeddedBundlesInfo_; }
  const BundleCache& cache() const { return cache_; }
  ResourceContext& context() const { return *context_; }

  // "Namespace.Class" as the log lines name the provider.
  virtual const char* FullClassName() const { return "Corvanta.Core.ResourceManagement.Loaders.BundlesAssetProvider"; }

 protected:
  void LogConsole(const std::string& text) const;
  void LogError(const std::string& text) const;
  std::string Prefix() const;
  BundleWrapper::Loader MakeLoader();
  std::shared_ptr<BundleWrapper> CreateWrapper(const Data::BundleInfoPtr& info);
  void OfferToUsers(const std::shared_ptr<BundleWrapper>& wrapper);
  void ReplaceCurrent(const std::shared_ptr<BundleWrapper>& wrapper, bool firstOnly);

  AssetsUsers assetsUsers_;
  Data::BundleDictionary embeddedBundlesInfo_;
  Data::BundleInfoList embeddedMainBundlesInfo_;
  Data::BundleInfoList remoteBundlesInfo_;
  std::vector<std::shared_ptr<BundleWrapper>> currentBundles_;
  std::shared_ptr<ResourceContext> context_;
  BundleCache cache_;
  int loadingBundleNum_ = 0;
  int loadingBundlesCount_ = 0;
  bool isLoaded_ = false;
  Platform::RoutineHandle sweep_;

 private:
  static Platform::Routine LoadResourcesRoutine(std::shared_ptr<BundlesAssetProvider> self);
  static Platform::Routine LoadBundlesRoutine(std::shared_ptr<BundlesAssetProvider> self, Data::BundleInfoList bundles,
                                              std::function<void(bool)> callback);
  static Platform::Routine LoadBundleRoutine(std::shared_ptr<BundlesAssetProvider> self, Data::BundleInfoPtr info,
                                             BundleWrapper::Completion callback);
  static Platform::Routine LoadLocalBundle(std::shared_ptr<BundlesAssetProvider> self, Data::BundleInfoPtr info,
                                           std::shared_ptr<std::shared_ptr<LoadedBundle>> result, int tryAmount,
                                           std::shared_ptr<bool> cacheRefused);
  static Platform::Routine LoadRemoteBundle(std::shared_ptr<BundlesAssetProvider> self, Data::BundleInfoPtr info,
                                            std::shared_ptr<std::shared_ptr<LoadedBundle>> result);
  static Platform::Routine BundlesGarbageCollector(std::weak_ptr<BundlesAssetProvider> weak);
};

// The analytics form of a list: one (name, version, link) record per descriptor.
std::vector<Analytics::AnalyticsRecord> BundleLoadingMaps(const Data::BundleInfoList& list);

}  // namespace Corvanta::Core::ResourceManagement::Loaders

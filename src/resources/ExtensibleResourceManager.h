#pragma once
// The game's resource module: bundles stay loaded by default, the start-up list is composed from
// the summary, the stored lists and the packaged description, and single bundles load on demand.
#include "resources/BaseResourceManager.h"

namespace Corvanta::Core::ResourceManagement {

class ExtensibleResourceManager : public BaseResourceManager {
 public:
  static constexpr const char* kLastLaunchedAppVersion = "LastLaunchedAppVersion";

  using OnProgress = std::function<void(const Data::BundleInfoPtr&, float)>;
  using OnSuccess = std::function<void(bool)>;

  // The version check, then the start of the base module.
  Platform::Routine Init() override;
  BundleUsageMode DefaultBindleUsageMode() const override { return BundleUsageMode::Static; }

  // Loads one extra bundle after start-up; every factory hears AddedNewPackage when it loaded (or
  // was loaded already). onSuccess is told whether it did.
  Platform::Routine LoadResource(std::string resourceName, OnProgress onProgress, OnSuccess onSuccess);

  // The start-up list of this start (the rules of the bundle lists), for tools and tests.
  Data::BundleInfoList GetRemoteBundlesInfo(const Data::BundleDictionary& embeddedBundlesInfo) const;

  std::string ClassName() const override { return "ExtensibleResourceManager"; }

 protected:
  Platform::Routine GetEmbeddedBundlesInfo(std::shared_ptr<Data::BundleDictionary> dictionary) override;
  Platform::Routine CreateBundleAssetProvider() override;

 private:
  void CheckLaunchedVersion();
  static Platform::Routine InitExtensible(ExtensibleResourceManager* self);
  static Platform::Routine CreateProviderRoutine(ExtensibleResourceManager* self);
  static Platform::Routine EmbeddedInfoRoutine(ExtensibleResourceManager* self,
                                               std::shared_ptr<Data::BundleDictionary> dictionary);
  static Platform::Routine LoadResourceRoutine(ExtensibleResourceManager* self, std::string resourceName, OnProgress onProgress,
                                               OnSuccess onSuccess);
};

}  // namespace Corvanta::Core::ResourceManagement

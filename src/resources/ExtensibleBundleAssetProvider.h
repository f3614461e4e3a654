#pragma once
// The game's bundle provider: the plain provider plus the main list and the version filters at
// start, the pruning of the download cache, and single bundles after start-up (on demand for the
// feature loaders, reloaded and released by name for the screens).
#include "resources/BundlesAssetProvider.h"

namespace Corvanta::Core::ResourceManagement::Loaders {

class ExtensibleBundleAssetProvider final : public BundlesAssetProvider {
 public:
  static constexpr const char* kLoadedAdditionalBundles = "LoadedAdditionalBundles";

  using BundlesAssetProvider::BundlesAssetProvider;

  // Main list from the packaged dictionary, duplicates and other versions removed, cache pruned.
  void Init() override;
  // An extra bundle listed by the start-up summary; the callback gets its descriptor, or nothing.
  Platform::Routine LoadResource(std::string resourceName, OnComplete onComplete) override;
  Platform::Routine ReloadResource(std::string resourceName) override;
  void UnloadResource(const std::string& resourceName) override;

  const char* FullClassName() const override { return "Corvanta.Core.ResourceManagement.Loaders.ExtensibleBundleAssetProvider"; }

 private:
  static Platform::Routine LoadResourceRoutine(std::shared_ptr<ExtensibleBundleAssetProvider> self, std::string resourceName,
                                               OnComplete onComplete);
  static Platform::Routine ReloadResourceRoutine(std::shared_ptr<ExtensibleBundleAssetProvider> self, std::string resourceName);
};

}  // namespace Corvanta::Core::ResourceManagement::Loaders

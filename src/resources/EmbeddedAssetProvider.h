#pragma once
// The embedded mode: assets come from the application's own resources, no bundles. Each folder
// "Temp/<asset-type key>/" of the resources is one embedded asset map; its files are its assets,
// named by their file names without extension.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/AssetProvider.h"

namespace Corvanta::Core::ResourceManagement::Loaders {

namespace AssetSources {

class ResourcesFolderWrapper final : public IAssetSource {
 public:
  // Loads every map under "Temp" of the resources folder whose name the filter holds (all of them
  // with an empty filter).
  ResourcesFolderWrapper(const std::filesystem::path& resources, const std::vector<std::string>& filter);

  AssetLinkList LoadLinks(std::string_view contentType, const AssetRequest& request) override;
  void StayLoaded() override {}
  void DoNotDestroy() override {}
  void ReloadAndDestroy() override {}

  size_t MapCount() const { return maps_.size(); }

 private:
  // One file of a map, decoded on first request as the kind asked for.
  struct Entry {
    std::string name;
    std::string path;
    std::string text;
    std::map<int, std::shared_ptr<Asset>> decoded;  // by kind; nothing when it is not of that kind
  };
  // map name -> its files, in file-name order
  std::map<std::string, std::vector<Entry>> maps_;
};

}  // namespace AssetSources

class EmbeddedAssetProvider final : public IAssetProvider {
 public:
  EmbeddedAssetProvider(AssetsUsers users, std::shared_ptr<ResourceContext> context);

  // Does its work at once: answers no routine.
  Platform::Routine LoadResources() override;
  Platform::Routine LoadResource(std::string resourceName, OnComplete onComplete) override;
  Platform::Routine ReloadResource(std::string) override { return {}; }
  void UnloadResource(const std::string&) override {}
  bool IsLoaded() const override { return isLoaded_; }
  void OnAppInitialized() override {}
  bool IsAvailableResourcePack(const std::string&) const override { return true; }
  void Init() override {}

 private:
  AssetsUsers assetsUsers_;
  std::shared_ptr<ResourceContext> context_;
  bool isLoaded_ = false;
};

}  // namespace Corvanta::Core::ResourceManagement::Loaders

#pragma once
// A bundle seen as an asset source: its descriptor, the loaded archive (while loaded), the routine
// that loads it, its usage mode and the number of uses of each of its assets.
//
// Usage modes: Static stays loaded; Dynamic is unloaded by the periodic sweep when none of its
// assets is in use (the next asynchronous asset load loads it again); DontDestroy is released at the
// end of start-up while the assets already taken from it stay.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resources/AssetSource.h"
#include "resources/BundleArchive.h"
#include "resources/BundleInfo.h"

namespace Corvanta::Core::ResourceManagement {

enum class BundleUsageMode : int { Static = 0, Dynamic = 1, DontDestroy = 2 };
const char* BundleUsageModeName(BundleUsageMode mode);

// The engine side of a loaded bundle: the archive and the assets decoded from it so far.
class LoadedBundle {
 public:
  // `describedBy` is the descriptor the archive was checked against (its content map lists the
  // archive's assets).
  LoadedBundle(std::shared_ptr<BundleArchive> archive, Data::BundleInfoPtr describedBy);

  // The asset at the path as the kind asked for; the same object while the bundle stays loaded.
  std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetKind kind, std::string_view contentType);
  const Data::BundleInfoPtr& describedBy() const { return describedBy_; }
  const BundleArchive& archive() const { return *archive_; }
  // The archive itself, for readers that take entries later, after the bundle is released.
  const std::shared_ptr<BundleArchive>& sharedArchive() const { return archive_; }
  size_t LoadedAssetCount() const { return assets_.size(); }

 private:
  std::shared_ptr<BundleArchive> archive_;
  Data::BundleInfoPtr describedBy_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;  // by path and kind
};

class BundleWrapper final : public IAssetSource, public std::enable_shared_from_this<BundleWrapper> {
 public:
  using Completion = std::function<void(std::shared_ptr<LoadedBundle>)>;
  using Loader = std::function<Platform::Routine(Data::BundleInfoPtr, Completion)>;

  BundleWrapper(Data::BundleInfoPtr info, BundleUsageMode mode, Loader loader);

  const Data::BundleInfoPtr Info;
  bool IsLoaded() const { return bundle_ != nullptr; }
  const std::shared_ptr<LoadedBundle>& bundle() const { return bundle_; }
  BundleUsageMode BundleUsageUsageMode() const { return mode_; }
  bool IsDisposed() const { return !loader_; }

  // Runs the loader when not loaded and not disposed. Two loads at once share one run.
  Platform::Routine Load();
  // Releases the archive; with `destroy` also the decoded assets it holds. (Objects that callers
  // took stay valid in any case: they are shared.)
  void Unload(bool destroy);
  // Unload(true) and drop the loader: the wrapper never loads again.
  void Dispose();

  // Immediate: counts one use of the path; nothing while the bundle is not loaded.
  std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetKind kind, std::string_view contentType);
  // Loads the bundle first when needed, then counts one use and hands over the asset (or nothing).
  Platform::Routine LoadAssetAsync(std::string path, AssetKind kind, std::string contentType,
                                   std::function<void(std::shared_ptr<Asset>)> callback);
  // Releases one use of the path; a path without uses stays as it is.
  void UnloadAsset(std::string_view path);
  // The number of paths in use.
  int Usages() const { return static_cast<int>(usages_.size()); }
  int UsesOf(std::string_view path) const;

  AssetLinkList LoadLinks(std::string_view contentType, const AssetRequest& request) override;
  void StayLoaded() override { mode_ = BundleUsageMode::Static; }
  void DoNotDestroy() override {
    if (mode_ == BundleUsageMode::Dynamic) mode_ = BundleUsageMode::DontDestroy;
  }
  void ReloadAndDestroy() override { mode_ = BundleUsageMode::Dynamic; }

 private:
  static Platform::Routine LoadRoutine(std::shared_ptr<BundleWrapper> self);
  static Platform::Routine LoadAssetRoutine(std::shared_ptr<BundleWrapper> self, std::string path, AssetKind kind,
                                            std::string contentType, std::function<void(std::shared_ptr<Asset>)> callback);
  void CountUse(std::string_view path);

  std::shared_ptr<LoadedBundle> bundle_;
  Loader loader_;
  BundleUsageMode mode_;
  std::unordered_map<std::string, int> usages_;
  bool loading_ = false;
};

// A link to one asset of a bundle.
class BundleAssetLink final : public IAssetLink, public std::enable_shared_from_this<BundleAssetLink> {
 public:
  enum class Status { empty = 0, loading = 1, available = 2 };

  BundleAssetLink(std::shared_ptr<BundleWrapper> bundle, std::string path, std::string contentType, AssetKind kind)
      : Bundle(std::move(bundle)), Path(std::move(path)), contentType_(std::move(contentType)), kind_(kind) {}

  std::shared_ptr<Asset> Get() override;
  bool IsLoaded() const override { return status == Status::available; }
  Platform::Routine LoadAsync() override;
  void Unload() override;
  void ForceUnload() override;

  const std::shared_ptr<BundleWrapper> Bundle;
  const std::string Path;
  Status status = Status::empty;

 private:
  static Platform::Routine LoadAsyncRoutine(std::shared_ptr<BundleAssetLink> self);
  std::shared_ptr<Asset> asset_;
  std::string contentType_;
  AssetKind kind_;
};

}  // namespace Corvanta::Core::ResourceManagement

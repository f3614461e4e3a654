/*
 * Loads bundle archives on demand, decodes their assets once, and hands out links that fetch
 * single assets. A link asks its wrapper, the wrapper runs its loader if the archive is not there
 * yet, and the loaded bundle reads, decodes and keeps the asset. Routines hold a shared pointer to
 * their object across suspensions, so wrappers and links must be owned by shared_ptr. State can
 * change while a routine waits, which is why it is tested again after each wait.
 */
#include "resources/BundleWrapper.h"

#include "platform/engine/Log.h"
#include "resources/AssetDecoder.h"

namespace Corvanta::Core::ResourceManagement {

const char* BundleUsageModeName(BundleUsageMode mode) {
  switch (mode) {
    case BundleUsageMode::Static: return "Static";
    case BundleUsageMode::Dynamic: return "Dynamic";
    case BundleUsageMode::DontDestroy: return "DontDestroy";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

LoadedBundle::LoadedBundle(std::shared_ptr<BundleArchive> archive, Data::BundleInfoPtr describedBy)
    : archive_(std::move(archive)), describedBy_(std::move(describedBy)) {}

std::shared_ptr<Asset> LoadedBundle::LoadAsset(std::string_view path, AssetKind kind, std::string_view contentType) {
  std::string key(path);
  key += '\n';
  // The kind is part of the key, so one path decoded as two kinds gives two entries: "a.png" with
  // kind value 2 is kept under "a.png", a newline and "2". The content type is not, so a kept
  // asset is returned whatever type a later call names.
  key += static_cast<char>('0' + static_cast<int>(kind));
  if (auto it = assets_.find(key); it != assets_.end()) return it->second;
  auto bytes = archive_->Read(path);
  if (!bytes) {
    Platform::Log::Error("Resources::", bytes.error);
    // Failures are not kept, so the next request reads the entry again.
    return nullptr;
  }
  std::string error;
  auto asset = DecodeAsset(path, std::move(*bytes), kind, contentType, error);
  if (!asset) {
    Platform::Log::Error("Resources::", "Bundle " + archive_->label() + ": " + error);
    return nullptr;
  }
  assets_.emplace(std::move(key), asset);
  return asset;
}

BundleWrapper::BundleWrapper(Data::BundleInfoPtr info, BundleUsageMode mode, Loader loader)
    : Info(std::move(info)), loader_(std::move(loader)), mode_(mode) {}

Platform::Routine BundleWrapper::Load() { return LoadRoutine(shared_from_this()); }

Platform::Routine BundleWrapper::LoadRoutine(std::shared_ptr<BundleWrapper> self) {
  if (self->loading_) {
    // A second caller starts no load of its own but waits for the running one. It gets no result
    // from the wait and must look at the wrapper to learn whether the load succeeded.
    auto done = [self] { return !self->loading_; };
    co_await Platform::Until{done};
    co_return;
  }
  if (self->IsLoaded() || !self->loader_) co_return;
  self->loading_ = true;
  // The slot is shared with the completion, so both sides can use it whichever ends first. It
  // stays null if the loader reports no bundle, and the wrapper then stays unloaded.
  auto slot = std::make_shared<std::shared_ptr<LoadedBundle>>();
  Completion completion = [slot](std::shared_ptr<LoadedBundle> b) { *slot = std::move(b); };
  // A copy is run because Dispose may clear loader_ while this routine is suspended, which would
  // destroy the function in use.
  Loader loader = self->loader_;
  co_await loader(self->Info, completion);
  self->loading_ = false;
  // A wrapper disposed while its load ran stays unloaded.
  if (self->loader_) self->bundle_ = *slot;
}

void BundleWrapper::Unload(bool destroy) {
  if (!bundle_) return;
  (void)destroy;  // the decoded assets go with the archive; objects that callers hold stay valid
  bundle_.reset();
}

void BundleWrapper::Dispose() {
  Unload(true);
  // Clearing the loader marks the wrapper as disposed: later loads return at once, and a running
  // one discards its result.
  loader_ = nullptr;
}

void BundleWrapper::CountUse(std::string_view path) { ++usages_[std::string(path)]; }

std::shared_ptr<Asset> BundleWrapper::LoadAsset(std::string_view path, AssetKind kind, std::string_view contentType) {
  if (!IsLoaded() && mode_ == BundleUsageMode::Dynamic)
    Platform::Log::Error("Resources::", "Bundle " + Info->name + " doesn't support sync asset loading");
  // The use is counted even when no asset comes back, which matches BundleAssetLink::Get: it
  // becomes available with a null asset too, and its Unload releases the use.
  CountUse(path);
  return bundle_ ? bundle_->LoadAsset(path, kind, contentType) : nullptr;
}

Platform::Routine BundleWrapper::LoadAssetAsync(std::string path, AssetKind kind, std::string contentType,
                                                std::function<void(std::shared_ptr<Asset>)> callback) {
  return LoadAssetRoutine(shared_from_this(), std::move(path), kind, std::move(contentType), std::move(callback));
}

Platform::Routine BundleWrapper::LoadAssetRoutine(std::shared_ptr<BundleWrapper> self, std::string path, AssetKind kind,
                                                  std::string contentType, std::function<void(std::shared_ptr<Asset>)> callback) {
  // The load may fail, so bundle_ is tested below; the callback then still runs, with null.
  if (!self->IsLoaded()) co_await self->Load();
  std::shared_ptr<Asset> asset;
  if (self->bundle_) {
    self->CountUse(path);
    asset = self->bundle_->LoadAsset(path, kind, contentType);
  }
  if (callback) callback(asset);
}

void BundleWrapper::UnloadAsset(std::string_view path) {
  auto it = usages_.find(std::string(path));
  if (it == usages_.end()) return;
  // Only the count goes down. The decoded asset stays with the loaded bundle until the archive is
  // unloaded. A release without a counted use is ignored above.
  if (--it->second <= 0) usages_.erase(it);
}

int BundleWrapper::UsesOf(std::string_view path) const {
  auto it = usages_.find(std::string(path));
  return it == usages_.end() ? 0 : it->second;
}

AssetLinkList BundleWrapper::LoadLinks(std::string_view contentType, const AssetRequest& request) {
  AssetLinkList out;
  // A loaded archive is listed by the descriptor it was checked against (a packaged copy that stood
  // in for a download lists its own assets).
  const Data::BundleInfo& listing = bundle_ && bundle_->describedBy() ? *bundle_->describedBy() : *Info;
  const auto* assets = listing.FindContent(contentType);
  if (!assets) return out;
  // The links share this pointer, and no asset is read until one of them is asked for it.
  auto self = shared_from_this();
  for (const auto& [name, path] : *assets)
    out.emplace_back(name, std::make_shared<BundleAssetLink>(self, path, std::string(contentType), request.kind));
  return out;
}

std::shared_ptr<Asset> BundleAssetLink::Get() {
  if (status == Status::available) return asset_;
  asset_ = Bundle->LoadAsset(Path, kind_, contentType_);
  // Set even when the asset is null, so a failed load is remembered and Get returns null without
  // another try until Unload resets the link.
  status = Status::available;
  return asset_;
}

Platform::Routine BundleAssetLink::LoadAsync() { return LoadAsyncRoutine(shared_from_this()); }

Platform::Routine BundleAssetLink::LoadAsyncRoutine(std::shared_ptr<BundleAssetLink> self) {
  // Only an empty link starts a load. A call while another is running returns at once, so its end
  // does not mean that the asset has arrived.
  if (self->status != Status::empty) co_return;
  self->status = Status::loading;
  auto slot = std::make_shared<std::shared_ptr<Asset>>();
  std::function<void(std::shared_ptr<Asset>)> callback = [slot](std::shared_ptr<Asset> a) { *slot = std::move(a); };
  co_await self->Bundle->LoadAssetAsync(self->Path, self->kind_, self->contentType_, callback);
  // Unloaded while loading: the use counted by the load is released again.
  if (self->status != Status::loading) {
    // Get may also have finished first and set the status to available. Both loads then counted a
    // use, and this gives one back, leaving one for Unload to release.
    if (*slot) self->Bundle->UnloadAsset(self->Path);
    co_return;
  }
  self->asset_ = *slot;
  self->status = Status::available;
}

void BundleAssetLink::Unload() {
  if (status == Status::empty) return;
  Bundle->UnloadAsset(Path);
  if (status == Status::available) asset_.reset();
  // An empty status also tells a load still running that its result is no longer wanted.
  status = Status::empty;
}

void BundleAssetLink::ForceUnload() {
  Unload();
  // Drops the archive for the whole bundle, not just this asset. Other links that already hold
  // their asset keep it.
  Bundle->Unload(false);
}

}  // namespace Corvanta::Core::ResourceManagement

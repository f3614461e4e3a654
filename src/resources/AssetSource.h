#pragma once
// Asset sources and links: a loaded source of assets (a bundle, or the application's own resources)
// hands out, per asset-type key, a map from asset name to a link; a link loads its asset when asked.
//
// The interfaces are untyped (IAssetLink answers an Asset); AssetLink<T> and AssetMap<T> are the typed
// forms the factories use: LoadMap<T>(source, key) asks the source for the links of a key, decoding
// entries as the kind T is, and a link's Get answers nothing when the asset is not a T.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "resources/Asset.h"

namespace Corvanta::Core::ResourceManagement {

class IAssetLink {
 public:
  virtual ~IAssetLink() = default;
  // The asset, loading it at once when needed; nothing when it cannot be loaded.
  virtual std::shared_ptr<Asset> Get() = 0;
  virtual bool IsLoaded() const = 0;
  virtual Platform::Routine LoadAsync() = 0;
  virtual void Unload() = 0;
  virtual void ForceUnload() = 0;
};

using AssetLinkList = std::vector<std::pair<std::string, std::shared_ptr<IAssetLink>>>;

class IAssetSource {
 public:
  virtual ~IAssetSource() = default;
  // The links of every asset listed under the key, in listed order; entries the request cannot use
  // may be left out (a source of loaded objects skips objects of other kinds).
  virtual AssetLinkList LoadLinks(std::string_view contentType, const AssetRequest& request) = 0;
  virtual void StayLoaded() = 0;
  virtual void DoNotDestroy() = 0;
  virtual void ReloadAndDestroy() = 0;
};

class IAssetsUser {
 public:
  virtual ~IAssetsUser() = default;
  virtual void AddPackage(const std::shared_ptr<IAssetSource>& package) = 0;
};

// A typed view of a link.
template <class T>
class AssetLink {
 public:
  AssetLink() = default;
  explicit AssetLink(std::shared_ptr<IAssetLink> core) : core_(std::move(core)) {}

  std::shared_ptr<T> Get() const { return core_ ? std::dynamic_pointer_cast<T>(core_->Get()) : nullptr; }
  bool IsLoaded() const { return core_ && core_->IsLoaded(); }
  Platform::Routine LoadAsync() const { return core_ ? core_->LoadAsync() : Platform::Routine(); }
  void Unload() const {
    if (core_) core_->Unload();
  }
  void ForceUnload() const {
    if (core_) core_->ForceUnload();
  }
  const std::shared_ptr<IAssetLink>& core() const { return core_; }
  explicit operator bool() const { return core_ != nullptr; }

 private:
  std::shared_ptr<IAssetLink> core_;
};

// Asset name -> link, in the order names were first set; setting a name again replaces its link in
// place (a later bundle wins).
template <class T>
class AssetMap {
 public:
  void Set(const std::string& name, AssetLink<T> link) {
    auto it = index_.find(name);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(link);
      return;
    }
    index_.emplace(name, entries_.size());
    entries_.emplace_back(name, std::move(link));
  }
  const AssetLink<T>* Find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<std::pair<std::string, AssetLink<T>>> entries_;
  std::unordered_map<std::string, size_t> index_;
};

template <class T>
AssetMap<T> LoadMap(IAssetSource& source, std::string_view contentType) {
  const AssetRequest request = RequestFor<T>();
  if (request.prepare) request.prepare();
  AssetMap<T> map;
  for (auto& [name, link] : source.LoadLinks(contentType, request)) map.Set(name, AssetLink<T>(std::move(link)));
  return map;
}

// A link to an object that is loaded already (the application's own resources).
class EmbedAssetLink final : public IAssetLink {
 public:
  explicit EmbedAssetLink(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {}
  std::shared_ptr<Asset> Get() override { return asset_; }
  bool IsLoaded() const override { return true; }
  Platform::Routine LoadAsync() override { return {}; }
  void Unload() override {}
  void ForceUnload() override {}

 private:
  std::shared_ptr<Asset> asset_;
};

}  // namespace Corvanta::Core::ResourceManagement

#pragma once
// Factories: each declares one asset-type key, takes the name-to-asset map of that key from every
// loaded bundle (a later bundle wins) and sets the bundle's usage mode by its package flags.
#include <memory>
#include <string>

#include "resources/AssetSource.h"

namespace Corvanta::Core::ResourceManagement {

class BaseFactory : public IAssetsUser {
 public:
  // After the start-up load of bundles has ended (once per registration).
  virtual void Init() {}
  // After every successful on-demand load (also when the bundle was loaded already).
  virtual void AddedNewPackage() {}
};

template <class T>
class TypedFactory : public BaseFactory {
 public:
  using AssetKindType = T;

  virtual std::string AssetType() const = 0;
  virtual bool DontDestroyPackage() const { return false; }
  virtual bool DontUnloadPackage() const { return false; }
  virtual bool ReloadPackage() const { return false; }
  virtual void AddAsset(const std::string& key, const AssetLink<T>& assetLink) = 0;

  void AddPackage(const std::shared_ptr<IAssetSource>& package) override {
    if (!package) return;
    AssetMap<T> map = LoadMap<T>(*package, AssetType());
    if (map.Empty()) return;
    // In this order: within one factory a stay-loaded request wins over a reload request.
    if (ReloadPackage()) package->ReloadAndDestroy();
    if (DontUnloadPackage()) package->StayLoaded();
    if (DontDestroyPackage()) package->DoNotDestroy();
    for (const auto& [name, link] : map) AddAsset(name, link);
  }
};

// A factory that keeps links by name (the template, text and HUD factories).
template <class T>
class MapFactory : public TypedFactory<T> {
 public:
  void AddAsset(const std::string& key, const AssetLink<T>& assetLink) override { map_.Set(key, assetLink); }

  // The loaded asset of the name, or nothing.
  std::shared_ptr<T> Get(const std::string& name) const {
    const AssetLink<T>* link = map_.Find(name);
    return link ? link->Get() : nullptr;
  }
  bool Contains(const std::string& name) const { return map_.Contains(name); }
  const AssetMap<T>& map() const { return map_; }
  std::vector<std::string> Names() const { return map_.Names(); }
  void Clear() { map_.Clear(); }

 protected:
  AssetMap<T> map_;
};

}  // namespace Corvanta::Core::ResourceManagement

#pragma once
// A factory of view templates with one pool per template name. T is the view component the
// template's root carries; it must implement IPoolableView<T> (PoolableView<T> does) and be
// default-constructible (for the placeholder "DummyView").
#include <memory>
#include <string>
#include <vector>

#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"
#include "resources/PoolList.h"
#include "resources/ResourceHost.h"

namespace Corvanta::Core::ResourceManagement {

template <class T>
class BaseViewFactory : public TypedFactory<ObjectTemplate> {
 public:
  bool DontUnloadPackage() const override { return true; }
  void AddAsset(const std::string& key, const AssetLink<ObjectTemplate>& assetLink) override { map.Set(key, assetLink); }

  // Template names to load in the background once bundles arrive; none here.
  virtual std::vector<std::string> PreloadingAssets() const { return {}; }

  void Init() override {
    Platform::SceneObject* node = ResourceModuleNode();
    poolMap = PoolsMap<std::string, T>(node ? node->handle() : Platform::Handle<Platform::SceneObject>());
    AddedNewPackage();
  }

  void AddedNewPackage() override {
    for (const auto& name : PreloadingAssets()) Preload(name);
  }

  void Preload(const std::string& name) {
    if (const auto* link = map.Find(name)) StartOnResourceModule(link->LoadAsync());
  }

  // The template's numbers, or nothing.
  std::shared_ptr<ObjectTemplate> GetTemplate(const std::string& name) const {
    const auto* link = map.Find(name);
    return link ? link->Get() : nullptr;
  }

  // An idle instance of the name, else a new one built from the template, else "DummyView". Never
  // nothing.
  T* CreateView(const std::string& name, Platform::SceneObject* parent, bool setZeroPosition = true) {
    const auto& pool = poolMap[name];
    if (T* pooled = pool->TryGet(parent, setZeroPosition)) return pooled;
    if (T* view = Build(name, parent, pool)) {
      Platform::SceneObject& go = view->gameObject();
      go.SetParent(parent, false);
      go.transform().SetLocalPosition({});
      go.transform().SetLocalScale({1, 1, 1});
      return view;
    }
    return CreateDummyView(parent);
  }

  // A new instance that knows its pool (a view that pools itself when it gets one starts pooled).
  T* CreateViewToPool(const std::string& name, Platform::SceneObject* parent) {
    if (T* view = Build(name, parent, poolMap[name])) return view;
    return CreateDummyView(parent);
  }

  T* CreateDummyView(Platform::SceneObject* parent) {
    auto go = Platform::SceneObject::Create("DummyView", parent);
    go->transform().SetLocalPosition({});
    return go->template AddComponent<T>();
  }

  void Unload(const std::string& name) {
    if (const auto* link = map.Find(name)) link->Unload();
  }
  void ClearPool() { poolMap.Clear(); }
  void Clear() { map.Clear(); }
  std::vector<std::string> Names() const { return map.Names(); }

  AssetMap<ObjectTemplate> map;
  PoolsMap<std::string, T> poolMap;

 private:
  T* Build(const std::string& name, Platform::SceneObject* parent, const std::shared_ptr<PoolList<T>>& pool) {
    auto tpl = GetTemplate(name);
    if (!tpl) return nullptr;
    auto go = tpl->Instantiate(parent);
    if (!go) return nullptr;
    T* view = go->template GetComponent<T>();
    if (!view) {
      Platform::Log::Warning("Resources::", "Template " + tpl->assetType + "/" + name + " has no view of the kind asked for");
      Platform::SceneObject::Destroy(go.get());
      return nullptr;
    }
    view->SetPool(pool);
    return view;
  }
};

}  // namespace Corvanta::Core::ResourceManagement

#pragma once
// Object pools of view instances: first in, first out; idle instances wait deactivated under the
// pool's container node.
#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::ResourceManagement {

template <class T>
class PoolList;

// What a pooled view offers: the factory tells a new instance its pool; the view goes back with
// RemoveToPool, which calls ToPool only when it is not already pooled.
template <class T>
class IPoolableView {
 public:
  virtual ~IPoolableView() = default;
  virtual void SetPool(std::shared_ptr<PoolList<T>> pool) = 0;
  virtual void RemoveToPool() = 0;
};

// The usual implementation, for a view component T that derives from PoolableView<T>.
template <class T>
class PoolableView : public IPoolableView<T> {
 public:
  void SetPool(std::shared_ptr<PoolList<T>> pool) override { pool_ = pool; }
  void RemoveToPool() override {
    auto pool = pool_.lock();
    T* self = static_cast<T*>(this);
    if (pool && !pool->Holds(self)) pool->ToPool(self);
  }
  std::shared_ptr<PoolList<T>> pool() const { return pool_.lock(); }

 private:
  std::weak_ptr<PoolList<T>> pool_;
};

template <class T>
class PoolList {
 public:
  explicit PoolList(Platform::Handle<Platform::SceneObject> container) : poolContainer(std::move(container)) {}

  // The first idle instance, re-parented to `parent` (world position kept; local position zero only
  // with setZeroPosition), scale one, active. An instance destroyed while pooled is dropped and
  // the answer is nothing.
  T* TryGet(Platform::SceneObject* parent, bool setZeroPosition) {
    if (items_.empty()) return nullptr;
    Platform::Handle<T> h = items_.front();
    items_.pop_front();
    T* instance = h.get();
    if (!instance || !instance->gameObject().IsAlive()) return nullptr;
    Platform::SceneObject& go = instance->gameObject();
    go.SetParent(parent, true);
    if (setZeroPosition) go.transform().SetLocalPosition({});
    go.transform().SetLocalScale({1, 1, 1});
    go.SetActive(true);
    return instance;
  }

  // Deactivates the instance and keeps it under the container; without a container (it was
  // destroyed) the instance is destroyed instead.
  void ToPool(T* instance) {
    if (!instance) return;
    Platform::SceneObject& go = instance->gameObject();
    go.SetActive(false);
    Platform::SceneObject* container = poolContainer.get();
    if (!container) {
      Platform::SceneObject::Destroy(&go);
      return;
    }
    go.SetParent(container, false);
    go.transform().SetLocalPosition({});
    go.transform().SetLocalScale({1, 1, 1});
    items_.push_back(Platform::SceneObject::HandleOf(instance));
  }

  bool Holds(const T* instance) const {
    for (const auto& h : items_)
      if (h.get() == instance) return true;
    return false;
  }

  // Destroys every idle instance that is still alive.
  void Clear() {
    for (auto& h : items_) {
      if (T* t = h.get())
        Platform::SceneObject::Destroy(&t->gameObject());
      else
        Platform::Log::Debug("Resources::", "Here");
    }
    items_.clear();
  }

  size_t Count() const { return items_.size(); }

  Platform::Handle<Platform::SceneObject> poolContainer;

 private:
  std::deque<Platform::Handle<T>> items_;
};

template <class TKey, class T>
class PoolsMap {
 public:
  explicit PoolsMap(Platform::Handle<Platform::SceneObject> container = {}) : container(std::move(container)) {}

  // The pool of the key, made on first use.
  const std::shared_ptr<PoolList<T>>& operator[](const TKey& key) {
    auto& p = pools_[key];
    if (!p) p = std::make_shared<PoolList<T>>(container);
    return p;
  }
  void Clear() {
    for (auto& [_, p] : pools_) p->Clear();
    pools_.clear();
  }
  size_t Count() const { return pools_.size(); }

  Platform::Handle<Platform::SceneObject> container;

 private:
  std::unordered_map<TKey, std::shared_ptr<PoolList<T>>> pools_;
};

}  // namespace Corvanta::Core::ResourceManagement

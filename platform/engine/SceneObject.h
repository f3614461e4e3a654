#pragma once
// Scene objects, their transforms and their components.
//
// Ownership: a scene owns its root objects, an object owns its children and its components. Code
// that keeps an object or component beyond the current call keeps a Handle<T>, which reads as empty
// once the object is destroyed. Destroy() takes effect at the end of the frame, so an object may
// destroy itself inside its own event.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneChanges.h"

namespace Platform {

class SceneObject;
class Scene;
class Engine;
class Component;

// A weak reference to an object or a component: empty once it is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <class U>
  Handle(const std::shared_ptr<U>& p) : ptr_(p), raw_(p.get()) {}
  template <class U>
  Handle(const Handle<U>& o) : ptr_(o.ptr_), raw_(o.raw_) {}

  T* get() const {
    auto p = ptr_.lock();
    if (!p || !IsAliveRaw(raw_)) return nullptr;
    return raw_;  // owned by its scene until the end of the frame at least
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return raw_ == o.raw_ && !ptr_.owner_before(o.ptr_) && !o.ptr_.owner_before(ptr_); }
  void reset() {
    ptr_.reset();
    raw_ = nullptr;
  }

 private:
  template <class U>
  friend class Handle;
  static bool IsAliveRaw(T* p);
  std::weak_ptr<void> ptr_;
  T* raw_ = nullptr;
};

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    if (q.x == localRotation_.x && q.y == localRotation_.y && q.z == localRotation_.z && q.w == localRotation_.w) return;
    localRotation_ = q;
    Touch();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
  }
  // Moves on every change of the local transform (drawing keeps world matrices by it).
  uint32_t version() const { return version_; }

  // World space, through the parents.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  SceneObject& gameObject() const { return *owner_; }

 private:
  void Touch() {
    ++version_;
    SceneChanges::Mark();
  }
  SceneObject* owner_;
  uint32_t version_ = 0;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool HasOwner() const { return owner_ != nullptr; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsAlive() const { return alive_; }

  // Routines started here stop when the object is deactivated or destroyed, as the game expects.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle) { handle.Stop(); }
  void StopAllRoutines();
  RoutineHost& Routines();

  template <class T>
  T* GetComponent() const;

  // The plain class name, without namespace: each class overrides it with its own. Analytics names,
  // template lookups and log lines are keyed by it, so it stays the same across builds and compilers.
  virtual std::string ClassName() const { return "Component"; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  std::unique_ptr<RoutineHost> routines_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool alive_ = true;
  bool destroyPending_ = false;
  // The class has no Update (LateUpdate) of its own: the engine's loops pass it by.
  bool noUpdate_ = false, noLateUpdate_ = false;
  bool registered_ = false;
  // Places in the engine's update and late-update walks; none while not in them.
  size_t updateSlot_ = static_cast<size_t>(-1), lateSlot_ = static_cast<size_t>(-1);
  // Whether T's Update (LateUpdate) is this class's empty one, known from T as it is added.
  template <class T>
  static constexpr bool kNoUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  };
  template <class T>
  static constexpr bool kNoLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  };
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // Creates an object under the parent, or as a root of the scene being built (else the active scene).
  static std::shared_ptr<SceneObject> Create(std::string name, SceneObject* parent = nullptr);
  static std::shared_ptr<SceneObject> CreateInScene(std::string name, Scene& scene);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    SceneChanges::Mark();
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsAlive() const { return alive_ && !destroyed_; }
  bool IsDestroyPending() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A direct child by name, or a path "a/b/c" of names below this object.
  SceneObject* Find(const std::string& path) const;
  Scene* scene() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Component& base = *raw;
    base.noUpdate_ = Component::kNoUpdate<T>;
    base.noLateUpdate_ = Component::kNoLateUpdate<T>;
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object's components before its children's.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Moves whenever a component is added, removed, enabled or disabled.
  uint32_t componentsVersion() const { return componentsVersion_; }

  // What the drawing side keeps of this object between frames; it goes with the object.
  struct DrawCache {
    virtual ~DrawCache() = default;
  };
  DrawCache* drawCache() const { return drawCache_.get(); }
  void SetDrawCache(std::unique_ptr<DrawCache> cache) const { drawCache_ = std::move(cache); }

  // Weak handles to this object or to one of its components.
  Handle<SceneObject> handle() { return Handle<SceneObject>(shared_from_this()); }
  template <class T>
  static Handle<T> HandleOf(T* component) {
    if (!component) return {};
    return Handle<T>(std::static_pointer_cast<T>(static_cast<Component*>(component)->shared_from_this()));
  }

  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);
  // Destroys every child, last to first (they go at the end of the frame).
  void DestroyChildren();

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class Component;
  SceneObject(std::string name);
  void Attach(std::shared_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void MarkDestroyPending();
  void DestroyNow();  // end of frame: OnDisable/OnDestroy down the tree, then release
  std::shared_ptr<SceneObject> DetachFromParentOrScene();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool alive_ = true;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // for roots; children take their root's
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
  mutable std::unique_ptr<DrawCache> drawCache_;
  void ComponentsChanged() {
    ++componentsVersion_;
    SceneChanges::MarkStructure();
  }
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
bool Handle<T>::IsAliveRaw(T* p) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return p->IsAlive();
  } else if constexpr (std::is_base_of_v<SceneObject, T>) {
    return p->IsAlive();
  } else {
    return true;
  }
}

}  // namespace Platform

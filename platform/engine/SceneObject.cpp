/*
 * Keeps the tree of scene objects: world transforms, the delivery of component hooks, and
 * destruction. Only local transform values are stored, so world values are worked out by walking
 * the parents on each call. activeInHierarchy_ caches the object's own switch combined with its
 * parents'; when it flips, hooks go to the components and the change passes on to the children.
 * Destroy only marks and queues, and DestroyNow later runs the last hooks and detaches. The
 * awoken_ and enabledCalled_ flags change before their hook runs, since hooks may call back into
 * the same objects.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Platform {
namespace {

// A component's hook that throws must not take the frame down with it.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
  // A throw is logged and swallowed, but flags set before the hook stay set: an OnEnable that
  // threw still counts as delivered and is later paired with OnDisable.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception("Engine:", c.ClassName() + "." + hook + ": " + e.what());
  } catch (...) {
    Log::Exception("Engine:", c.ClassName() + "." + hook + ": unknown exception");
  }
}

}  // namespace

// ---- Transform ----

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each parent multiplies on the left, so the result is root * ... * parent * local.
  for (SceneObject* p = owner_->parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
  return q;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (SceneObject* p = owner_->parent(); p; p = p->parent()) s = s.Scale(p->transform().localScale_);
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then translate, at each level up to the root. With scale 2, no rotation
  // and position (5,0,0), the local point (1,0,0) becomes (7,0,0).
  Vector3 v = localPosition_ + localRotation_ * local.Scale(localScale_);
  for (SceneObject* p = owner_->parent(); p; p = p->parent()) {
    const Transform& t = p->transform();
    v = t.localPosition_ + t.localRotation_ * v.Scale(t.localScale_);
  }
  return v;
}

Vector3 Transform::position() const {
  SceneObject* p = owner_->parent();
  // localPosition_ is already in the parent's space, so the walk starts at the parent and leaves
  // out this object's own rotation and scale.
  return p ? p->transform().TransformPoint(localPosition_) : localPosition_;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undo the chain from the root down to this object.
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->owner_->parent() ? &t->owner_->parent()->transform() : nullptr) chain.push_back(t);
  Vector3 v = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform& t = **it;
    v = t.localRotation_.Inverse() * (v - t.localPosition_);
    // An axis scaled to zero has no inverse and yields 0 instead of a division by zero. Otherwise
    // this mirrors TransformPoint: 7 minus position 5 is 2, and divided by scale 2 gives back 1.
    v = {t.localScale_.x != 0 ? v.x / t.localScale_.x : 0, t.localScale_.y != 0 ? v.y / t.localScale_.y : 0,
         t.localScale_.z != 0 ? v.z / t.localScale_.z : 0};
  }
  return v;
}

void Transform::SetPosition(Vector3 world) {
  SceneObject* p = owner_->parent();
  SetLocalPosition(p ? p->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  SceneObject* p = owner_->parent();
  // rotation() is parent * local, so the parent's inverse has to stand on the left to leave only
  // the local part.
  SetLocalRotation(p ? p->transform().rotation().Inverse() * world : world);
}

// ---- Component ----

Component::~Component() {
  if (registered_ && Engine::HasCurrent()) Engine::Current().UnregisterComponent(this);
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return alive_ && enabled_ && owner_ && owner_->activeInHierarchy() && !destroyPending_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->ComponentsChanged();
  // On an inactive object only the flag is stored; Activate reads it when the object is switched
  // on.
  if (!owner_ || !owner_->activeInHierarchy() || !alive_) return;
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    Guarded(*this, "OnEnable", [&] { OnEnable(); });
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    Guarded(*this, "OnDisable", [&] { OnDisable(); });
  }
}

RoutineHost& Component::Routines() {
  if (!routines_) routines_ = std::make_unique<RoutineHost>();
  return *routines_;
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // A disabled component on an active object may still start routines, because enabled_ is not
  // checked here.
  if (!owner_ || !owner_->activeInHierarchy() || !alive_) {
    Log::Warning("Engine:", "routine " + name + " not started: " + ClassName() + " is on an inactive object");
    return {};
  }
  return Routines().Start(std::move(routine), std::move(name));
}

void Component::StopAllRoutines() {
  if (routines_) routines_->StopAll();
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() {
  // Components and children may be held elsewhere and outlive this object, so their raw back
  // pointers are cleared.
  for (auto& c : components_) c->owner_ = nullptr;
  for (auto& ch : children_) ch->parent_ = nullptr;
}

std::shared_ptr<SceneObject> SceneObject::Create(std::string name, SceneObject* parent) {
  std::shared_ptr<SceneObject> o(new SceneObject(std::move(name)));
  SceneChanges::Mark();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    // Copied without running hooks, as the new object has no components yet.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    return o;
  }
  auto& scenes = Engine::Current().Scenes();
  Scene* scene = scenes.BuildingScene();
  if (!scene) scene = scenes.GetActiveScene();
  if (!scene) scene = scenes.LoadScene("Untitled");
  scene->AddRoot(o);
  return o;
}

std::shared_ptr<SceneObject> SceneObject::CreateInScene(std::string name, Scene& scene) {
  std::shared_ptr<SceneObject> o(new SceneObject(std::move(name)));
  SceneChanges::Mark();
  scene.AddRoot(o);
  return o;
}

Scene* SceneObject::scene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void SceneObject::Attach(std::shared_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = this;
  // The component is listed and registered before Activate, so its Awake can already find it
  // through GetComponent. On an active object, Awake and OnEnable have run by the time
  // AddComponent returns.
  components_.push_back(std::move(c));
  ComponentsChanged();
  Engine::Current().RegisterComponent(&ref);
  if (destroyPending_) ref.destroyPending_ = true;
  if (activeInHierarchy_) Activate(ref);
}

void SceneObject::Activate(Component& c) {
  if (!c.alive_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Checked again after Awake, which may have disabled the component or deactivated its object.
  if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_ && c.alive_) {
    c.enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void SceneObject::Deactivate(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  // Routines stop even if OnDisable was not due, since a disabled component can have some running.
  c.StopAllRoutines();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Marked before the hooks too, so that they do not read values kept from before the switch.
  SceneChanges::MarkStructure();
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // Hooks that ran down the tree may have read it half switched.
  SceneChanges::MarkStructure();
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk here: switching a parent on leaves a child whose activeSelf_
  // is false, and everything below it, untouched.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may add components or children; walk snapshots.
  const auto comps = components_;
  for (auto& c : comps) {
    if (c->owner_ != this) continue;
    if (now)
      Activate(*c);
    else
      Deactivate(*c);
  }
  const auto kids = children_;
  // Passes the current flag rather than now, because a hook above may have switched this object
  // again.
  for (auto& ch : kids)
    if (ch->parent_ == this) ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

// The returned pointer may be the last owner, so the caller must hold it while it still uses the
// object. It is null when the object had neither parent nor scene.
std::shared_ptr<SceneObject> SceneObject::DetachFromParentOrScene() {
  std::shared_ptr<SceneObject> self;
  if (parent_) {
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](const auto& p) { return p.get() == this; });
    if (it != v.end()) {
      self = *it;
      v.erase(it);
    }
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->RemoveRoot(this);
    scene_ = nullptr;
  }
  return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walking up from the new parent also catches newParent == this; a cycle would make every parent
  // walk endless.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("Engine:", "cannot parent " + name_ + " under its own descendant " + newParent->name_);
      return;
    }
  }
  // World values and the scene are read before detaching, which clears the links they come from.
  const Vector3 worldPos = transform_.position();
  const Quaternion worldRot = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();
  Scene* oldScene = scene();
  auto self = DetachFromParentOrScene();
  if (!self) return;
  SceneChanges::MarkStructure();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
  } else {
    Scene* target = oldScene ? oldScene : Engine::Current().Scenes().GetActiveScene();
    if (target) target->AddRoot(self);
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // World scale 6 under a parent scaled 2 gives local 3. On an axis where the parent's scale is
    // zero, the old world scale is taken as the local one.
    const Vector3 ps = newParent ? newParent->transform().lossyScale() : Vector3::one();
    transform_.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                              ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
  }
  // Comes after the transform is restored, so hooks see the object in its final place.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  SceneChanges::MarkStructure();
}

int SceneObject::GetSiblingIndex() const {
  // Without parent or scene the object's own children are searched; it is not among them, so the
  // result is 0.
  const auto& v = parent_ ? parent_->children_ : (scene_ ? scene_->RootObjects() : children_);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  std::vector<std::shared_ptr<SceneObject>>* v = nullptr;
  if (parent_)
    v = &parent_->children_;
  else if (scene_)
    v = &scene_->roots_;
  if (!v || v->empty()) return;
  auto it = std::find_if(v->begin(), v->end(), [this](const auto& p) { return p.get() == this; });
  if (it == v->end()) return;
  auto self = *it;
  SceneChanges::Mark();
  v->erase(it);
  // The index counts after removal: moving A to 1 in [A, B, C] leaves [B, C] and gives [B, A, C].
  // Out-of-range values go to the nearest end, which SetAsLastSibling relies on.
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(v->size())));
  v->insert(v->begin() + static_cast<std::ptrdiff_t>(at), self);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const SceneObject* next = nullptr;
    // The first match in sibling order wins. Inactive children, and those only waiting for
    // destruction, are still found.
    for (auto& ch : cur->children_)
      if (ch->name_ == part && !ch->destroyed_) {
        next = ch.get();
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

void SceneObject::MarkDestroyPending() {
  destroyPending_ = true;
  ComponentsChanged();
  // GetComponent passes these components over at once, while alive_ stays true until DestroyNow.
  for (auto& c : components_) c->destroyPending_ = true;
  for (auto& ch : children_) ch->MarkDestroyPending();
}

void SceneObject::Destroy(SceneObject* object) {
  if (!object || object->destroyPending_ || object->destroyed_) return;
  object->MarkDestroyPending();
  Engine::Current().QueueDestroy(object->shared_from_this());
}

void SceneObject::Destroy(Component* component) {
  if (!component || component->destroyPending_ || !component->alive_) return;
  component->destroyPending_ = true;
  if (component->owner_) component->owner_->ComponentsChanged();
  Engine::Current().QueueDestroy(component->shared_from_this());
}

void SceneObject::DestroyChildren() {
  // Destroy only marks and queues, so children_ keeps its shape during this walk.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) Destroy(it->get());
}

void SceneObject::DestroyNow() {
  // A child destroyed before its parent is queued by itself and also reached through the parent;
  // the second call ends here.
  if (destroyed_) return;
  SceneChanges::MarkStructure();
  // Disable hooks first, down the tree, while every object is still whole.
  if (activeInHierarchy_) {
    // Cleared before the hooks, so an OnDisable can no longer start routines on this object.
    activeInHierarchy_ = false;
    const auto comps = components_;
    for (auto& c : comps) Deactivate(*c);
  }
  destroyed_ = true;
  alive_ = false;
  const auto kids = children_;
  // Children finish before this object's OnDestroy. For active P with child C the order is P
  // OnDisable, C OnDisable, C OnDestroy, P OnDestroy. The copy is needed because each child
  // removes itself from children_.
  for (auto& ch : kids) ch->DestroyNow();
  const auto comps = components_;
  for (auto& c : comps) {
    c->StopAllRoutines();
    // A component that never had Awake gets no OnDestroy. alive_ drops only afterwards, so handles
    // to the component still work inside the hook.
    if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    c->alive_ = false;
    if (Engine::HasCurrent()) Engine::Current().UnregisterComponent(c.get());
  }
  // Keep ourselves alive until the detach is complete.
  auto self = DetachFromParentOrScene();
  (void)self;
  SceneChanges::MarkStructure();
}

}  // namespace Platform

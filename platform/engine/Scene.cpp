/*
 * Builds, activates and unloads scenes, each holding its root objects through shared pointers.
 * LoadSceneAsync and UnloadSceneAsync only queue their requests; Step carries them out, unloads
 * before loads. Direct and queued loads meet in Build, and scenes are taken down in UnloadNow;
 * both choose an active scene when there is none. Objects moved to the persistent scene are
 * untouched by a Single load, because that scene is not in scenes_.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

Scene::~Scene() {
  // Roots may be held elsewhere and outlive the scene; they must not keep a pointer to it.
  for (auto& r : roots_) r->scene_ = nullptr;
}

void Scene::AddRoot(std::shared_ptr<SceneObject> o) {
  o->scene_ = this;
  o->parent_ = nullptr;
  roots_.push_back(std::move(o));
}

std::shared_ptr<SceneObject> Scene::RemoveRoot(SceneObject* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](const auto& p) { return p.get() == o; });
  if (it == roots_.end()) return nullptr;
  // Holds a reference across the erase, or the object could die before the caller gets it.
  auto self = *it;
  roots_.erase(it);
  return self;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(kDontDestroyOnLoad)) { persistent_->loaded_ = true; }

SceneManager::~SceneManager() { DestroyAll(); }

void SceneManager::Register(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders_) {
    if (n == name) {
      b = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(name, std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) const {
  return std::any_of(builders_.begin(), builders_.end(), [&](const auto& p) { return p.first == name; });
}

Scene* SceneManager::Build(const std::string& name) {
  const Builder* builder = nullptr;
  for (auto& [n, b] : builders_)
    if (n == name) builder = &b;
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  // Already in scenes_ while it builds, but lookups skip it until loaded_ is set; UnloadNow can
  // thus remove a failed build in the usual way.
  scenes_.push_back(std::move(scene));
  // Kept and put back afterwards, so a builder that loads another scene is again the building
  // scene for its later objects.
  Scene* previous = building_;
  building_ = raw;
  bool ok = true;
  if (builder && *builder) {
    try {
      (*builder)(*raw);
    } catch (const std::exception& e) {
      Log::Exception("Scenes:", "building scene " + name + " failed: " + e.what());
      ok = false;
    }
  }
  building_ = previous;
  if (!ok) {
    UnloadNow(raw);
    return nullptr;
  }
  raw->loaded_ = true;
  // Done before sceneLoaded, so its listeners already find an active scene.
  if (!active_) SetActiveScene(raw);
  sceneLoaded.Invoke(raw);
  return raw;
}

Scene* SceneManager::LoadScene(const std::string& name) { return Build(name); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (!IsRegistered(name)) {
    op->failed = true;
    op->error = "scene '" + name + "' is not registered";
    Log::Error("Scenes:", op->error);
  }
  // A failed request is queued too: Step reports it through completed, which gives the caller time
  // to subscribe.
  loads_.push_back(PendingLoad{name, mode, op, 0});
  return op;
}

void SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || scene == persistent_.get() || scene->unloading_) return;
  // From here on lookups ignore the scene and a second request returns early, so it is queued
  // once.
  scene->unloading_ = true;
  unloads_.push_back(scene);
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name_ == name && s->loaded_ && !s->unloading_) return s.get();
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene->unloading_ || scene == persistent_.get()) return false;
  if (scene == active_) return true;
  Scene* previous = active_;
  active_ = scene;
  activeSceneChanged.Invoke(previous, scene);
  return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_ && !s->unloading_) out.push_back(s.get());
  return out;
}

void SceneManager::DontDestroyOnLoad(SceneObject* root) {
  if (!root) return;
  if (root->parent()) {
    Log::Warning("Scenes:", "DontDestroyOnLoad applies to root objects only: " + root->name());
    return;
  }
  Scene* from = root->scene();
  if (from == persistent_.get()) return;
  std::shared_ptr<SceneObject> self = from ? from->RemoveRoot(root) : nullptr;
  if (self) persistent_->AddRoot(std::move(self));
}

void SceneManager::UnloadNow(Scene* scene) {
  auto roots = scene->roots_;
  for (auto& r : roots) r->DestroyNow();
  scene->loaded_ = false;
  if (active_ == scene) {
    // Cleared first, so activeSceneChanged reports nullptr as the previous scene and not one whose
    // objects are destroyed.
    active_ = nullptr;
    for (auto& s : scenes_)
      if (!tearingDown_ && s.get() != scene && s->loaded_ && !s->unloading_) {
        SetActiveScene(s.get());
        break;
      }
  }
  if (!tearingDown_) sceneUnloaded.Invoke(scene);
  // Frees the scene, so this comes last: listeners of sceneUnloaded still receive a valid pointer.
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; }),
                scenes_.end());
}

void SceneManager::Step() {
  auto unloads = std::move(unloads_);
  unloads_.clear();
  for (Scene* s : unloads) UnloadNow(s);

  // Loads queued during this step wait for the next one.
  auto loads = std::move(loads_);
  loads_.clear();
  std::vector<PendingLoad> waiting;
  for (auto& l : loads) {
    auto& op = *l.op;
    if (op.failed) {
      op.isDone = true;
      op.completed.Invoke(op);
      continue;
    }
    op.progress = 0.9f;
    if (!op.allowSceneActivation) {
      waiting.push_back(std::move(l));
      continue;
    }
    if (l.mode == LoadSceneMode::Single) {
      // The old scenes go before the new one is built, so a Single load that fails does not bring
      // them back.
      for (Scene* s : LoadedScenes()) UnloadNow(s);
    }
    Scene* scene = Build(l.name);
    if (!scene) {
      op.failed = true;
      op.error = "building scene '" + l.name + "' failed";
    } else if (l.mode == LoadSceneMode::Single) {
      SetActiveScene(scene);
    }
    op.progress = 1.0f;
    op.isDone = true;
    op.completed.Invoke(op);
  }
  // Held-back loads go behind those queued during this step.
  for (auto& w : waiting) loads_.push_back(std::move(w));
}

void SceneManager::DestroyAll() {
  // Teardown raises no scene events: their listeners may already be gone.
  tearingDown_ = true;
  for (;;) {
    // Asked anew each round, since destroying objects can change the list; the newest scene goes
    // first.
    auto loaded = LoadedScenes();
    if (loaded.empty()) break;
    UnloadNow(loaded.back());
  }
  scenes_.clear();
  active_ = nullptr;
  if (persistent_) {
    auto roots = persistent_->roots_;
    for (auto& r : roots) r->DestroyNow();
  }
}

}  // namespace Platform

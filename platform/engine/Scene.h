#pragma once
// Scenes: registered by name with a builder that assembles their objects in code; loaded additively
// over at least one frame (activation can be held back), made active, unloaded. One special scene
// holds the objects that survive every switch.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

class SceneObject;
class Engine;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::shared_ptr<SceneObject>>& RootObjects() const { return roots_; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  void AddRoot(std::shared_ptr<SceneObject> o);
  std::shared_ptr<SceneObject> RemoveRoot(SceneObject* o);
  std::string name_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::shared_ptr<SceneObject>> roots_;
};

// An asynchronous scene load: progress goes to 0.9 after the first frame and waits there while
// activation is held back; the scene's builder runs on activation, then isDone and completed.
class SceneLoadOperation {
 public:
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
  std::string error;
  Event<SceneLoadOperation&> completed;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static constexpr const char* kDontDestroyOnLoad = "DontDestroyOnLoad";

  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const;

  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
  // Builds a scene at once (the first scene of the process).
  Scene* LoadScene(const std::string& name);
  // Unloads at the next frame step; its objects are destroyed then.
  void UnloadSceneAsync(Scene* scene);

  // A scene that is not loaded answers nullptr.
  Scene* GetSceneByName(const std::string& name) const;
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  std::vector<Scene*> LoadedScenes() const;
  Scene& DontDestroyOnLoadScene() { return *persistent_; }
  void DontDestroyOnLoad(SceneObject* root);

  // The scene whose builder is running; new root objects go there.
  Scene* BuildingScene() const { return building_; }

  Event<Scene*, Scene*> activeSceneChanged;  // previous, next
  Event<Scene*> sceneLoaded;
  Event<Scene*> sceneUnloaded;

  // One step of the pending loads and unloads; called by the engine once a frame.
  void Step();
  bool HasPendingWork() const { return !loads_.empty() || !unloads_.empty(); }
  void DestroyAll();

 private:
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<SceneLoadOperation> op;
    int frames = 0;
  };
  Scene* Build(const std::string& name);
  void UnloadNow(Scene* scene);

  std::vector<std::pair<std::string, Builder>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingLoad> loads_;
  std::vector<Scene*> unloads_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  bool tearingDown_ = false;
};

}  // namespace Platform

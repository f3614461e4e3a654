#pragma once
// Blocks and releases the player's touches. Code that needs the screen quiet locks under an owner and
// unlocks when done; touches work again only when no owner holds a lock (an owner locks at most once:
// there is no counting). Locking switches off the UI event system and the touch picker. The scene
// lock also shows a full-screen locker with a message.
#include <string>
#include <unordered_set>
#include <vector>

#include "core/BaseAppModule.h"

namespace Tillbrook::Game {

// The module that holds the UI input event system (a component with an enabled switch).
class EventSystemManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  Platform::Handle<Platform::Component> EventSystem;
  void SetEventSystem(Platform::Component* eventSystem) { EventSystem = Platform::SceneObject::HandleOf(eventSystem); }
  // Marks itself initialized, waits one frame and ends.
  Platform::Routine Init() override;
  std::string ClassName() const override { return "EventSystemManager"; }
};

// The full-screen locker view (the permanent HUD element "PaymentLocker").
class ISceneLocker {
 public:
  virtual ~ISceneLocker() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The main text changes only when `message` is not empty; the warning line becomes `warning`.
  virtual void SetText(const std::string& message, const std::string& warning) = 0;
};

class SceneLockManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // Makes the locker view under the given parent; the game resource module supplies it.
  using LockerFactory = std::function<ISceneLocker*(Platform::SceneObject& parent)>;

  bool IsLockedTouch() const { return isLockedTouch_; }

  // nullptr means the lock module itself.
  void LockTouch(const void* owner = nullptr);
  void UnlockTouch(const void* owner = nullptr);
  void ForceUnlockTouch();
  void LockScene();
  void UnlockScene();
  void SetTextToLocker(const std::string& message, const std::string& warning);

  // Wiring of the first scene.
  void SetResourceModule(Corvanta::Core::Structure::IAppModule* resources) { resources_ = resources; }
  void SetPickController(Corvanta::Core::Structure::BaseAppModule* pick);
  void SetEventSystemManager(EventSystemManager* manager);
  void SetLockerFactory(LockerFactory factory) { lockerFactory_ = std::move(factory); }

  // The resource module, the touch picker (when there is one) and the event-system module.
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  size_t OwnerCount() const { return lockers_.size(); }
  ISceneLocker* Locker() const { return locker_; }

  std::string ClassName() const override { return "SceneLockManager"; }

 private:
  void SetInputEnabled(bool enabled);

  bool isLockedTouch_ = false;
  Platform::Handle<EventSystemManager> eventSystemManager_;
  bool hasEventSystemManager_ = false;
  Platform::Handle<Corvanta::Core::Structure::BaseAppModule> pickController_;
  Corvanta::Core::Structure::IAppModule* resources_ = nullptr;
  LockerFactory lockerFactory_;
  ISceneLocker* locker_ = nullptr;
  std::unordered_set<const void*> lockers_;
};

}  // namespace Tillbrook::Game

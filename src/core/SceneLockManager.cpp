/*
 * Keeps the set of owners that hold a lock and switches the input off when one is added and on
 * again when the set is empty. The scene lock uses the same set under the module's own address, so
 * LockScene and LockTouch(nullptr) share one entry. The locker view is made in Init; until then
 * the scene lock still blocks touches but logs an error.
 */
#include "core/SceneLockManager.h"

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

Platform::Routine EventSystemManager::Init() {
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

void SceneLockManager::SetPickController(Corvanta::Core::Structure::BaseAppModule* pick) {
  pickController_ = Platform::SceneObject::HandleOf(pick);
}

void SceneLockManager::SetEventSystemManager(EventSystemManager* manager) {
  eventSystemManager_ = Platform::SceneObject::HandleOf(manager);
  hasEventSystemManager_ = manager != nullptr;
}

std::vector<Corvanta::Core::Structure::IAppModule*> SceneLockManager::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> deps{resources_};
  // A scene without a touch picker is allowed: it is skipped, here as when locking.
  if (auto* pick = pickController_.get()) deps.push_back(pick);
  deps.push_back(eventSystemManager_.get());
  return deps;
}

// The handles are looked up on each call, and a part that is absent is skipped.
void SceneLockManager::SetInputEnabled(bool enabled) {
  if (auto* esm = eventSystemManager_.get())
    if (auto* es = esm->EventSystem.get()) es->SetEnabled(enabled);
  if (auto* pick = pickController_.get()) pick->SetEnabled(enabled);
}

void SceneLockManager::LockTouch(const void* owner) {
  lockers_.insert(owner ? owner : this);
  isLockedTouch_ = true;
  SetInputEnabled(false);
}

// With owners A and B, unlocking A leaves B in the set and returns early; unlocking B empties it
// and the input comes back on.
void SceneLockManager::UnlockTouch(const void* owner) {
  lockers_.erase(owner ? owner : this);
  if (!lockers_.empty()) return;
  isLockedTouch_ = false;
  SetInputEnabled(true);
}

// Drops the locks of all owners at once. The locker view is left as it is; UnlockScene is what
// hides it.
void SceneLockManager::ForceUnlockTouch() {
  lockers_.clear();
  isLockedTouch_ = false;
  SetInputEnabled(true);
}

void SceneLockManager::LockScene() {
  if (locker_)
    locker_->Show();
  else
    Platform::Log::Error("SceneLockManager:", "LockScene before the locker view exists; touches are locked without it");
  LockTouch(nullptr);
}

void SceneLockManager::UnlockScene() {
  if (locker_) locker_->Hide();
  UnlockTouch(nullptr);
}

void SceneLockManager::SetTextToLocker(const std::string& message, const std::string& warning) {
  if (!locker_) {
    Platform::Log::Error("SceneLockManager:", "SetTextToLocker before the locker view exists");
    return;
  }
  locker_->SetText(message, warning);
}

Platform::Routine SceneLockManager::Init() {
  // The factory is asked only here, so it has to be set before Init runs.
  if (lockerFactory_) locker_ = lockerFactory_(gameObject());
  if (!locker_) Platform::Log::Error("SceneLockManager:", "no PaymentLocker view could be made; the scene lock shows nothing");
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

}  // namespace Tillbrook::Game

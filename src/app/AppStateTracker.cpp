/*
 * Gathers the application state for log records and holds the module list of a start-up gate.
 * State() reads the scene, dialog, profile, session and server afresh on each call, and a source
 * that is absent leaves its fields at their defaults. Both classes pair raw module pointers with
 * weak handles, and the handle decides whether the pointer may still be given out.
 */
#include "app/AppStateTracker.h"

#include "app/AppManager.h"
#include "core/BaseAppManager.h"
#include "data/UserProfileData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "server/BackendServer.h"
#include "ui/framework/DialogsManager.h"

namespace Tillbrook::Game {

void AppStateTracker::SetDataManager(Corvanta::Core::Structure::IAppModule* dataManager, ProfileSource profile) {
  dataManager_ = dataManager;
  // The interface pointer can't tell when its module is gone, so the handle is taken from its
  // component side; a module that is no component gets an empty handle and reads as null in
  // dependencies().
  auto* component = dynamic_cast<Platform::Component*>(dataManager);
  dataHandle_ = component ? Platform::SceneObject::HandleOf(component) : Platform::Handle<Platform::Component>();
  profile_ = std::move(profile);
}

void AppStateTracker::SetSessionTracker(Corvanta::Core::Sessions::SessionTracker* session) {
  session_ = session ? Platform::SceneObject::HandleOf(session) : Platform::Handle<Corvanta::Core::Sessions::SessionTracker>();
}

std::vector<Corvanta::Core::Structure::IAppModule*> AppStateTracker::dependencies() const {
  return {dataHandle_ ? dataManager_ : nullptr};
}

Platform::Routine AppStateTracker::Init() {
  SetIsInitialized(true);
  return {};
}

Corvanta::Core::Logs::AppState AppStateTracker::State() const {
  Corvanta::Core::Logs::AppState s;
  if (Platform::Engine::HasCurrent())
    if (Platform::Scene* active = Platform::Engine::Current().Scenes().GetActiveScene()) s.stage = active->name();
  if (DialogsManager* dialogs = AppManager::dialogsManager.get()) s.dialog = dialogs->CurrentDialogType();
  // Calling an empty std::function throws, so the source is tested before its result is.
  if (auto profile = profile_ ? profile_() : nullptr) {
    s.level = profile->LastPlayedLevelIndex();
    s.completedLevels = profile->CompleteLevelsAmount();
    s.playedLevels = profile->PlayedLevelsAmount();
    s.glade = profile->CurrentGladeId();
    s.payer = profile->PaymentHistory && profile->PaymentHistory->HasPayments();
  }
  if (const auto* session = session_.get()) {
    s.sessionId = session->Id();
    s.sessionIndex = session->Index();
  }
  if (BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection()) {
    s.connectionType = server->GetConnectionType();
    s.connectionQuality = server->GetConnectionQuality();
  }
  return s;
}

std::string AppStateTracker::userId() const {
  auto profile = profile_ ? profile_() : nullptr;
  return profile ? profile->UserId() : std::string();
}

void LoaderAnimationSolveManager::SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) {
  modules_.clear();
  handles_.clear();
  for (auto* m : modules) {
    // Skipping nulls here keeps both lists the same length, index for index: {A, null, B} is
    // stored as {A, B}.
    if (!m) continue;
    modules_.push_back(m);
    auto* component = dynamic_cast<Platform::Component*>(m);
    handles_.push_back(component ? Platform::SceneObject::HandleOf(component) : Platform::Handle<Platform::Component>());
  }
}

std::vector<Corvanta::Core::Structure::IAppModule*> LoaderAnimationSolveManager::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> out;
  // A module gone since then keeps its place as null: {A, B} without B gives {A, nullptr}.
  for (size_t i = 0; i < modules_.size(); ++i) out.push_back(handles_[i] ? modules_[i] : nullptr);
  return out;
}

}  // namespace Tillbrook::Game

#pragma once
// The end-of-start-up helpers of the start chain: the application state that accompanies every
// system-log record, and the gate that finishes once the resource, summary and server modules are up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "services/BaseLogHandler.h"
#include "services/SessionTracker.h"

namespace Tillbrook::Game {

class UserProfileData;

class AppStateTracker : public Corvanta::Core::Logs::BaseAppStateTracker {
 public:
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;

  void SetDataManager(Corvanta::Core::Structure::IAppModule* dataManager, ProfileSource profile);
  // Whose session id and index the records carry.
  void SetSessionTracker(Corvanta::Core::Sessions::SessionTracker* session);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  // Marks the module initialized and ends at once.
  Platform::Routine Init() override;

  // A new record filled at the moment of reading.
  Corvanta::Core::Logs::AppState State() const override;
  std::string userId() const override;

  std::string ClassName() const override { return "AppStateTracker"; }

 private:
  Corvanta::Core::Structure::IAppModule* dataManager_ = nullptr;
  Platform::Handle<Platform::Component> dataHandle_;
  ProfileSource profile_;
  Platform::Handle<Corvanta::Core::Sessions::SessionTracker> session_;
};

class LoaderAnimationSolveManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // The resource module, the start-up summary module (absent until it is built) and the server
  // starter; an absent one is left out rather than waited for.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  void Destroy() {}
  std::string ClassName() const override { return "LoaderAnimationSolveManager"; }

 private:
  std::vector<Corvanta::Core::Structure::IAppModule*> modules_;
  std::vector<Platform::Handle<Platform::Component>> handles_;
};

}  // namespace Tillbrook::Game

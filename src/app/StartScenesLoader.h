#pragma once
// Closes start-up: once the data, the resources and every other module it waits for are ready, it
// gives a new player the first gift, starts the very first game for a player who has never completed
// a level, loads the first screens, activates one and finally hides the loading screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/DataTypes.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "services/NotificationManager.h"

namespace Tillbrook::Game {

class ActionManager;
class AccountantManager;
class PreloadManager;
class ScreenManager;
class UserProfileData;

class StartScenesLoader : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // The very first game of a new player (the level starter of the round): made with the main action
  // queue, started with the source "FirstGameStart". The level-start code installs it; without one
  // the start chain reports "no game starter yet" and opens the map instead of the round.
  using FirstGameStarter = std::function<void(ActionManager* actionManager, const std::string& from)>;
  static void SetFirstGameStarter(FirstGameStarter starter);
  static bool HasFirstGameStarter();

  static constexpr int32_t kFirstGiftCount = 3;
  static constexpr int32_t kFirstGameCoins = 5000;

  // Wiring. Every module the loader waits for is a dependency, in the order given; the data module
  // supplies the profile.
  void SetScreenManager(ScreenManager* screens);
  void SetPreloadManager(PreloadManager* preload);
  // The coin ledger, which books the first gift's free helpers and the first game's coins (also a
  // dependency). Without it neither is given (an error in the log).
  void SetAccountantManager(AccountantManager* ledger);
  // Where the daily-bonus reminder is scheduled (also a dependency).
  void SetNotificationManager(Corvanta::Notifications::INotificationManager* notifications) { notifications_ = notifications; }
  void AddDependency(Corvanta::Core::Structure::IAppModule* module);
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;
  void SetProfileSource(ProfileSource source) { profileSource_ = std::move(source); }
  // Stores the application version in the profile (the data module's SaveVersion).
  void SetSaveVersion(std::function<void()> saveVersion) { saveVersion_ = std::move(saveVersion); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  // What the last run decided, for tools and tests.
  const std::string& sceneToActivate() const { return sceneToActivate_; }
  bool firstGiftGiven() const { return firstGiftGiven_; }
  bool firstGameStarted() const { return firstGameStarted_; }
  bool finished() const { return finished_; }
  int64_t loadScenesMilliseconds() const { return loadScenesMs_; }

  std::string ClassName() const override { return "StartScenesLoader"; }

 private:
  Corvanta::Notifications::INotificationManager* notifications_ = nullptr;
  void GiveFirstGift(UserProfileData& profile);
  void OnScreenChanged();

  Platform::Handle<ScreenManager> screenManager_;
  Platform::Handle<AccountantManager> ledger_;
  Platform::Handle<PreloadManager> preloadManager_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::vector<Platform::Handle<Platform::Component>> dependencyHandles_;
  ProfileSource profileSource_;
  std::function<void()> saveVersion_;
  int64_t levelMapLoadStartTime_ = 0;
  std::vector<std::string> scenes_;
  std::string sceneToActivate_;
  bool firstGiftGiven_ = false;
  bool firstGameStarted_ = false;
  bool finished_ = false;
  int64_t loadScenesMs_ = 0;
  Platform::HandlerId progressHandler_ = 0;
  Platform::HandlerId screenChangedHandler_ = 0;
};

}  // namespace Tillbrook::Game

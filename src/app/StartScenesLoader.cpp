/*
 * Runs the last stretch of start-up as one coroutine that picks the first scene, loads it and
 * waits until its screen is ready. The setters have to supply the managers, the profile source and
 * the dependencies before Init runs, because Init reads them as it goes. Init and OnScreenChanged
 * work as a pair: the coroutine asks for the switch, the event handler marks the module
 * initialized, and only then can the coroutine hide the loading screen. The first-game starter is
 * static, so one installed starter serves every loader.
 */
#include "app/StartScenesLoader.h"

#include "app/AppManager.h"
#include "app/PreloadManager.h"
#include "core/Constants.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/RoundScenes.h"
#include "platform/engine/Log.h"
#include "round/start/GameStarter.h"
#include "services/AnalyticsEvent.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "StartScenesLoader:";

// The function-local static is constructed on first use, so a starter can be installed even while
// other files' globals are still being initialized. Until then it is an empty function, which
// HasFirstGameStarter reports as false.
StartScenesLoader::FirstGameStarter& Starter() {
  static StartScenesLoader::FirstGameStarter starter;
  return starter;
}

}  // namespace

void StartScenesLoader::SetFirstGameStarter(FirstGameStarter starter) { Starter() = std::move(starter); }
bool StartScenesLoader::HasFirstGameStarter() { return static_cast<bool>(Starter()); }
void StartScenesLoader::SetAccountantManager(AccountantManager* ledger) {
  ledger_ = Platform::SceneObject::HandleOf(ledger);
  AddDependency(ledger);
}

void StartScenesLoader::SetScreenManager(ScreenManager* screens) {
  screenManager_ = Platform::SceneObject::HandleOf(screens);
  AddDependency(screens);
}

void StartScenesLoader::SetPreloadManager(PreloadManager* preload) { preloadManager_ = Platform::SceneObject::HandleOf(preload); }

// The two lists grow together, so index i names the same module in both: the interface pointer to
// hand out and the handle that tells whether it is still alive. A module that is not a Component
// gets an empty handle.
void StartScenesLoader::AddDependency(Corvanta::Core::Structure::IAppModule* module) {
  dependencies_.push_back(module);
  auto* component = dynamic_cast<Platform::Component*>(module);
  dependencyHandles_.push_back(component ? Platform::SceneObject::HandleOf(component) : Platform::Handle<Platform::Component>());
}

// An entry whose handle is empty comes out as null instead of being dropped, so length and order
// stay as added. With A, B, C added and B destroyed the result is A, null, C.
std::vector<Corvanta::Core::Structure::IAppModule*> StartScenesLoader::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> out;
  out.reserve(dependencies_.size());
  for (size_t i = 0; i < dependencies_.size(); ++i) out.push_back(dependencyHandles_[i] ? dependencies_[i] : nullptr);
  return out;
}

// Clears the free helpers first, so the three grants start from nothing and are not added to what
// was there. The grants go through the ledger under the source name "FirstGift".
void StartScenesLoader::GiveFirstGift(UserProfileData& profile) {
  if (auto& helpers = profile.FreeHelpers) helpers->Clear();
  AccountantManager* ledger = ledger_.get();
  if (!ledger) Platform::Log::Error(kArea, "no coin ledger; the first gift's free helpers are not given");
  auto grant = [ledger](RewardTypes type, int32_t value) {
    if (ledger) ledger->ChangeFreeHelper(type, value, "FirstGift");
  };
  // The reward types of the free helpers, in this order: undo, additional cards, wild cards.
  RewardTypes undo = RewardTypes::freeUndo, extra = RewardTypes::freeExtraCards, wild = RewardTypes::freeWildCard;
  // The types stored in the profile's own helper entries win; the constants above serve only a
  // profile without helpers.
  if (auto& helpers = profile.FreeHelpers) {
    undo = helpers->freeUndo.type;
    extra = helpers->freeAdditionalCard.type;
    wild = helpers->freeWildCard.type;
  }
  grant(undo, kFirstGiftCount);
  grant(extra, kFirstGiftCount);
  grant(wild, kFirstGiftCount);
  // This flag is what Init tests, so the gift is not given again to the same profile on a later
  // start.
  profile.SetAppliedFirstBoosters(true);
  firstGiftGiven_ = true;
}

Platform::Routine StartScenesLoader::Init() {
  // 1.
  levelMapLoadStartTime_ = TimeManager::Now();
  const std::string mapScene = Constants::Scenes::GetActualLevelMapSceneName();
  sceneToActivate_ = mapScene;
  scenes_ = {mapScene};
  std::shared_ptr<UserProfileData> profile = profileSource_ ? profileSource_() : nullptr;
  if (!profile) Platform::Log::Error(kArea, "no player profile; neither the first gift nor the first game can be given");
  // 2. The first gift, once per profile.
  if (profile && profile->LastPlayedLevelIndex() == 0 && !profile->AppliedFirstBoosters()) GiveFirstGift(*profile);
  // 3. The first game, while no level has been completed.
  if (profile && profile->CompleteLevelsAmount() == 0) {
    if (saveVersion_) saveVersion_();
    if (HasFirstGameStarter()) {
      // The first game's coins are set, not added: only a balance of exactly 0 gets them.
      if (profile->Coins() == 0) {
        if (AccountantManager* ledger = ledger_.get())
          ledger->ChangeAmountCoins(kFirstGameCoins, "FirstGameStart", true);
        else
          Platform::Log::Error(kArea, "no coin ledger; the first game's coins are not given");
      }
      // The starter has to create its session before it returns, since the session list is read
      // straight afterwards to choose the scene. With no session there the general game scene is
      // used.
      Starter()(AppManager::mainActionManager.get(), "FirstGameStart");
      firstGameStarted_ = true;
      // The screen the first level plays in (a level of the vertical moving pattern plays in the
      // duel's).
      const std::shared_ptr<GameSessionModel> first = GameStarter::Sessions().GetLastGame();
      sceneToActivate_ = first ? RoundScenes::For(*first) : std::string(Constants::Scenes::GetActualGameSceneName());
      // The map stays in the list, so a new player loads two scenes, map and round, and activates
      // the second; a returning player loads and activates the map alone.
      scenes_.push_back(sceneToActivate_);
    } else {
      Platform::Log::Warning(kArea, "no game starter yet: the first game of a new player is not started; the map opens instead");
    }
  }
  ScreenManager* screens = screenManager_.get();
  if (!screens) {
    Platform::Log::Error(kArea, "no ScreenManager; the first screen cannot be opened");
    co_return;
  }
  // 4. Scene loading moves this module's share of the loading bar.
  progressHandler_ = screens->OnLoadingProgress.Add([this](float progress) { SetLoadedPercent(progress); });
  {
    auto load = screens->LoadScenes(scenes_, mapScene);
    co_await load;
  }
  // Nothing in this class removes entries from scenes_, so the list passed to LoadScenes also
  // serves as the signal: the wait ends once loading has emptied it.
  auto listEmpty = [this] { return scenes_.empty(); };
  if (!listEmpty()) co_await Platform::Until{listEmpty};
  // 5.
  if ((screens = screenManager_.get()) == nullptr) co_return;
  // The manager was fetched again from its handle because it may have been destroyed while the
  // coroutine was suspended. Progress is unhooked before the switch, so later loading no longer
  // moves this module's share.
  screens->OnLoadingProgress.Remove(progressHandler_);
  progressHandler_ = 0;
  // Subscribed before the switch is requested, so a change raised during that very call is caught
  // too. Missing it would leave the module uninitialized and the wait below without an end.
  screenChangedHandler_ = screens->OnScreenChanged.Add([this] { OnScreenChanged(); });
  screens->SwitchActiveScene(sceneToActivate_, true, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::NONE);
  if (notifications_) notifications_->CreateBasicNotification("DailyBonus", 0);
  Corvanta::Analytics::HACustomEvent loadingComplete("loadingComplete");
  loadingComplete.AddParams("success", Corvanta::Analytics::AnalyticsValue(true));
  loadingComplete.AddParams("time", Corvanta::Analytics::AnalyticsValue(static_cast<int64_t>(AppManager::TimeFromStart())));
  if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(loadingComplete);
  // 6.
  auto screenReady = [this] {
    // Looked up on every check, as the manager can vanish between frames; without one the
    // condition is simply false.
    ScreenManager* s = screenManager_.get();
    BaseScreen* active = s ? s->ActiveScreen() : nullptr;
    return IsInitialized() && active && active->Initialized();
  };
  // Both halves are needed: the change event says that a screen became active, Initialized() that
  // it has finished its own set-up. Hiding the loading screen after the first alone could reveal a
  // half-built screen.
  co_await Platform::Until{screenReady};
  // 7.
  if (TimeManager* time = AppManager::timeManager.get()) time->OnStartPlaySession();
  if (PreloadManager* preload = preloadManager_.get()) preload->Hide();
  finished_ = true;
}

// Acts once: it unsubscribes itself, so later screen changes neither mark the module again nor
// overwrite the measured time. That time runs from the beginning of Init, so it includes the gift
// and the first game's start.
void StartScenesLoader::OnScreenChanged() {
  if (ScreenManager* screens = screenManager_.get()) screens->OnScreenChanged.Remove(screenChangedHandler_);
  screenChangedHandler_ = 0;
  SetIsInitialized(true);
  loadScenesMs_ = TimeManager::Now() - levelMapLoadStartTime_;
  Platform::Log::Info(kArea, "LoadScenes time: " + std::to_string(loadScenesMs_));
}

}  // namespace Tillbrook::Game

/*
 * Holds the process-wide slots through which UI code reaches the application's modules, and passes
 * resource reloads and releases on to the resource module's provider. The slots are plain statics
 * with no lock, so an assignment is seen by whoever reads the slot next. Two of the managers exist
 * from static initialization; the other slots start empty and have to be tested before use. Reset
 * returns the whole set to that starting state.
 */
#include "ui/framework/UiServices.h"

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "platform/render/Camera.h"
#include "resources/BaseResourceManager.h"
#include "resources/GameResourceManager.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/BundlesLoadingManager.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/Preloader.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"

namespace Tillbrook::Game {

Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> UiServices::analyticsManager;
Platform::Handle<DialogsManager> UiServices::dialogsManager;
Platform::Handle<ScreenManager> UiServices::screenManager;
Platform::Handle<SceneLockManager> UiServices::sceneLockManager;
Platform::Handle<GameResourceManager> UiServices::gameResourceManager;
Platform::Handle<BundlesLoadingManager> UiServices::bundlesLoadingManager;
// Built while this unit's statics are initialized, so code run by another unit's static
// initializer cannot count on finding it yet.
std::unique_ptr<BackgroundActivityManager> UiServices::backgroundActivityManager = std::make_unique<BackgroundActivityManager>();
std::unique_ptr<StartViewManager> UiServices::mainStartViewManager = std::make_unique<StartViewManager>();
std::unique_ptr<ActionManager> UiServices::mainActionManager;
Platform::Handle<Platform::Camera> UiServices::mainCamera;
Platform::Handle<Platform::Camera> UiServices::snapshotCamera;
Platform::Handle<RoutineManager> UiServices::routineManager;
std::function<Locale()> UiServices::locale;
std::function<int32_t()> UiServices::completedLevels;
std::function<void(SoundKey)> UiServices::dialogSound;
std::function<void(SoundKey)> UiServices::dialogMusic;
std::function<void(float)> UiServices::musicVolume;

Platform::Routine UiServices::ReloadResource(const std::string& name) {
  auto* resources = Corvanta::Core::ResourceManagement::BaseResourceManager::instance();
  auto* provider = resources ? resources->assetProvider() : nullptr;
  // Covers both a missing resource module and a module without a provider; neither counts as an
  // error.
  if (!provider) return {};
  return provider->ReloadResource(name);
}

void UiServices::UnloadResource(const std::string& name) {
  auto* resources = Corvanta::Core::ResourceManagement::BaseResourceManager::instance();
  if (auto* provider = resources ? resources->assetProvider() : nullptr) provider->UnloadResource(name);
}

void UiServices::Reset() {
  analyticsManager.reset();
  dialogsManager.reset();
  screenManager.reset();
  sceneLockManager.reset();
  gameResourceManager.reset();
  bundlesLoadingManager.reset();
  // The replacement is built before the old object is destroyed, so raw pointers taken from this
  // slot earlier dangle afterwards.
  backgroundActivityManager = std::make_unique<BackgroundActivityManager>();
  mainStartViewManager = std::make_unique<StartViewManager>();
  mainActionManager.reset();
  mainCamera.reset();
  snapshotCamera.reset();
  routineManager.reset();
  // Calling an empty std::function throws std::bad_function_call, so these hooks must be tested
  // before a call.
  locale = nullptr;
  completedLevels = nullptr;
  dialogSound = nullptr;
  dialogMusic = nullptr;
  musicVolume = nullptr;
}

}  // namespace Tillbrook::Game

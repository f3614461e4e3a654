#pragma once
// The modules and objects the screens, dialogs and their animations reach, one slot each. The
// composition root fills them when the application object prepares; the application object's statics
// of the same names are these very slots, so each has one way in and the framework does not depend on
// the application object.
//
// Slots are weak handles where a module fills them: they read as empty once the module is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Camera;
}
namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class ActionManager;
class BackgroundActivityManager;
class BundlesLoadingManager;
class DialogsManager;
class GameResourceManager;
class RoutineManager;
class SceneLockManager;
class ScreenManager;
class StartViewManager;
enum class Locale;
enum class SoundKey;

struct UiServices {
  static Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analyticsManager;
  static Platform::Handle<DialogsManager> dialogsManager;
  static Platform::Handle<ScreenManager> screenManager;
  static Platform::Handle<SceneLockManager> sceneLockManager;
  static Platform::Handle<GameResourceManager> gameResourceManager;
  static Platform::Handle<BundlesLoadingManager> bundlesLoadingManager;
  // The background activities and the presenter queue exist from the start, before any module.
  static std::unique_ptr<BackgroundActivityManager> backgroundActivityManager;
  static std::unique_ptr<StartViewManager> mainStartViewManager;
  // The main action queue, made on the clock when the application object prepares.
  static std::unique_ptr<ActionManager> mainActionManager;
  static Platform::Handle<Platform::Camera> mainCamera;
  static Platform::Handle<Platform::Camera> snapshotCamera;
  static Platform::Handle<RoutineManager> routineManager;

  // What the framework shows or reports of the player and where its sounds go. Empty: the saved
  // language reads English, the completed levels 0, and dialogs make no sound.
  static std::function<Locale()> locale;
  static std::function<int32_t()> completedLevels;
  static std::function<void(SoundKey)> dialogSound;
  static std::function<void(SoundKey)> dialogMusic;
  static std::function<void(float)> musicVolume;

  // The resource packs a screen needs while it is set up: reloaded through the resource module's
  // provider (an invalid routine when there is nothing to do), released when the screen ends.
  static Platform::Routine ReloadResource(const std::string& name);
  static void UnloadResource(const std::string& name);

  // Empties every slot; the background activities and the presenter queue start anew.
  static void Reset();
};

}  // namespace Tillbrook::Game

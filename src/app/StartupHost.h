#pragma once
// The first scene of the game as far as the application frame goes: the application object with the
// modules that exist so far, started by dependency, with the main action queue on the clock.
//
//   Platform::Engine engine;
//   Tillbrook::Game::StartupOptions options;   // headless, folders
//   Tillbrook::Game::StartupHost::BuildFirstScene(engine, options);
//   while (!Tillbrook::Game::StartupHost::IsStartUpComplete()) engine.Step(1 / 60.f);
//
// Headless, it prints each module's start and the loading progress until start-up is complete.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace Platform {
class Prefs;
}

namespace Corvanta::Core::Structure {
class BaseAppManager;
}

namespace Tillbrook::Game {

class ActionManager;
class TimeManager;
class RoutineManager;

struct StartupOptions {
  bool headless = true;
  bool printProgress = true;         // print start-up lines to standard output
  std::string assetsDir;             // the packaged data folder; its "Resources" folder holds the build record
  std::string dataDir;               // the persistent data folder
  Platform::Prefs* prefs = nullptr;  // the player's preferences (owned by the caller); none: memory only
};

class StartupHost {
 public:
  // Registers and loads the scene "Start" whose builder assembles the application object. Returns the
  // host, or nullptr when the scene could not be built.
  static Corvanta::Core::Structure::BaseAppManager* BuildFirstScene(Platform::Engine& engine, const StartupOptions& options);

  static bool IsStartUpComplete();
  // The main action queue, created once the clock exists; nullptr before BuildFirstScene.
  static ActionManager* MainActionManager();
  static TimeManager* Time();
  static RoutineManager* Routines();
  // Drops what BuildFirstScene made (tests; the engine's scenes go with the engine).
  static void Reset();
};

}  // namespace Tillbrook::Game

#pragma once
// The game's entry: registers the screen scenes, builds the first scene with the application object
// and every module that exists, and lets the start chain run: the loading screen with its bar comes
// up, the modules start, and the first screen appears.
//
//   Platform::Engine engine;
//   Tillbrook::Game::GameStartOptions options;   // folders, preferences, window or headless
//   auto game = Tillbrook::Game::StartGame(engine, options);
//   while (!engine.QuitRequested()) {
//     engine.Step(1 / 60.f);
//     if (options.headless && game->IsStartUpComplete()) break;   // headless: start-up, then exit
//   }
//
// Headless (printStartUp), it prints what a window would show: each module's start, the loading
// progress, the loading screen going away and every screen that becomes active.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/render/Renderer.h"

namespace Platform {
class Display;
class Engine;
class Prefs;
}  // namespace Platform

namespace Tillbrook::Game {

class AppManager;

struct GameStartOptions {
  bool headless = true;
  bool printStartUp = true;          // print start-up lines to standard output
  std::string assetsDir;             // the packaged data folder ("Bundles", "Resources")
  std::string dataDir;               // the persistent data folder
  Platform::Prefs* prefs = nullptr;  // the player's preferences (owned by the caller); none: memory only
  bool openDisplay = true;           // a window where there is a display (or the null renderer)
  Platform::WindowOptions window;
  // How the consent prompt is answered without a tap ("agree", "policy", "hold"); empty: asked in
  // the window where there is one, agreed at once without.
  std::string consentAnswer;
  // The split-test groups the live-ops events ask (the tournaments' engine); none: the start-up
  // summary's.
  std::function<int32_t(std::string_view)> cohorts;
};

class GameSession {
 public:
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  AppManager* app() const;
  Platform::Display* display() const { return display_.get(); }
  // The loading screen is gone and the first screen is set up and active.
  bool IsFirstScreenActive() const;
  // Every module has finished and the steps after start-up have run.
  bool IsStartUpComplete() const;
  // The start-up cannot complete, and why (empty while it can). In a window the reason is shown in
  // an error dialog and the engine is asked to quit; headless the caller stops with it.
  bool StartUpFailed() const { return !startUpFailure_.empty(); }
  const std::string& startUpFailure() const { return startUpFailure_; }
  // The gate that keeps this run on the loading screen on purpose (the server banned the
  // installation, or asks for an update): "BanManager", "ForceUpdateManager"; empty while none does.
  // Not a failure: the start waits for the player to leave.
  std::string StartUpHeldBy() const;
  // What the start-up still waits for ("the modules A, B to start", "the first screen", ...);
  // empty once it is complete.
  std::string StartUpWaitingFor() const;
  // The frame in which the first screen became active (0 before), and the real time it took.
  uint64_t firstScreenFrame() const { return firstScreenFrame_; }
  double firstScreenSeconds() const { return firstScreenSeconds_; }
  // The CPU the whole process had used by then (every thread, since the process began).
  double firstScreenCpuSeconds() const { return firstScreenCpuSeconds_; }
  const std::string& firstScreenName() const { return firstScreenName_; }

 private:
  friend std::unique_ptr<GameSession> StartGame(Platform::Engine& engine, const GameStartOptions& options);
  GameSession() = default;
  void Print(const std::string& line) const;

  Platform::Engine* engine_ = nullptr;
  GameStartOptions options_;
  std::unique_ptr<Platform::Display> display_;
  std::shared_ptr<void> preferencesStore_;
  uint64_t firstScreenFrame_ = 0;
  double firstScreenSeconds_ = 0;
  double firstScreenCpuSeconds_ = 0;
  double startRealTime_ = 0;
  std::string firstScreenName_;
  std::string startUpFailure_;
  int lastPercent_ = -1;
  std::vector<Platform::Subscription> subscriptions_;
};

// The CPU time the process has used so far, every thread counted, in seconds.
double ProcessCpuSeconds();

// Registers the scenes, builds the first scene and starts the application; nullptr (with the reason
// in the log) when the first scene could not be built.
std::unique_ptr<GameSession> StartGame(Platform::Engine& engine, const GameStartOptions& options);

// A headless start: frames are stepped by real time, as a window steps them (paced at the frame
// rate while something needs frames, asleep until the nearest timed wait while nothing does), until
// the start-up completes or fails, or `limitSeconds` of real time pass (counted on `realSeconds`,
// the steady clock when none).
struct HeadlessStartUp {
  bool complete = false;
  // The failure's reason, or for a start stopped by the limit what it waited for.
  std::string failure;
  bool timedOut = false;
  // A gate holds the start (see GameSession::StartUpHeldBy): nothing more is waited for.
  bool held = false;
  uint64_t frames = 0;
  double seconds = 0;
};
HeadlessStartUp RunHeadlessStartUp(Platform::Engine& engine, const GameSession& game, double limitSeconds,
                                   const std::function<double()>& realSeconds = {});

// What keeps the packaged data folder from starting the game ("the packaged data folder X does not
// exist", "... holds no Bundles/description.json ..."), or empty when it has what the start needs.
std::string PackagedDataProblem(const std::string& assetsDir);

// The scene builders of the screens ("RadevoLevelMap", "RadevoGameScene"); ones registered already
// (by the round's own code) are kept.
void RegisterScreenScenes(Platform::Engine& engine);

}  // namespace Tillbrook::Game

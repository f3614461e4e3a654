#pragma once
// A facade with a transport against the stand-in game server on an ephemeral port, driven frame by
// frame on a fresh engine, with the preferences in memory.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "server/BackendConnection.h"
#include "server/standin/GameServerStandIn.h"

namespace Tillbrook::Game::Testing {

struct ServerRig {
  Platform::Engine engine;
  std::string key = GameServerStandIn::NewTestKey();
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::unique_ptr<GameServerStandIn> standIn;
  std::unique_ptr<HttpBackendServer> server;
  std::unique_ptr<Platform::RoutineHost> host;
  ServerSettings settings;

  explicit ServerRig(bool start = true);
  ~ServerRig();

  // A new facade over the same preferences and server (a restart of the game).
  void MakeServer();
  // Frames of 1/60 s until `done` or the real time limit.
  bool StepUntil(const std::function<bool()>& done, int limitMs = 5000);
  void Step(float dt = 1.0f / 60.0f);
  // Runs a routine on the rig's host to its end.
  bool Run(Platform::Routine routine, int limitMs = 5000);
  // Init to its end: the stored registration, the first check, and (when online) the registration.
  bool StartAndRegister();
};

}  // namespace Tillbrook::Game::Testing

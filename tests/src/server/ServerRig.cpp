#include "ServerRig.h"

#include "src/RealTime.h"

namespace Tillbrook::Game::Testing {

ServerRig::ServerRig(bool start) {
  Preferences::Use(prefs);
  standIn = std::make_unique<GameServerStandIn>(GameServerStandIn::Options{key, "", "", true});
  if (start) standIn->Start();
  host = std::make_unique<Platform::RoutineHost>();
  MakeServer();
}

// The host goes first, so its routines are gone before the server they may be using.
ServerRig::~ServerRig() {
  host.reset();
  server.reset();
  standIn.reset();
  Preferences::Use(nullptr);
}

void ServerRig::MakeServer() {
  host = std::make_unique<Platform::RoutineHost>();
  server = std::make_unique<HttpBackendServer>();
  settings.serverUrl = standIn->Port() ? standIn->BaseUrl() : "http://127.0.0.1:9/";
  settings.analyticsUrl = settings.serverUrl + "an/";
  settings.systemLogUrl = settings.serverUrl + "log/";
  settings.backendSecretKey = key;
  server->Configure(settings);
}

void ServerRig::Step(float dt) {
  server->Poll();
  engine.Step(dt);
}

bool ServerRig::StepUntil(const std::function<bool()>& done, int limitMs) {
  return RealTime::StepUntil(
      done, [this] { Step(); }, limitMs);
}

bool ServerRig::Run(Platform::Routine routine, int limitMs) {
  auto handle = host->Start(std::move(routine));
  return StepUntil([&] { return !handle.IsRunning(); }, limitMs);
}

bool ServerRig::StartAndRegister() {
  if (!Run(server->Init())) return false;
  return StepUntil([&] { return server->IsRegistered() || server->IsRegisteredFailed(); });
}

}  // namespace Tillbrook::Game::Testing

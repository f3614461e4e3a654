#include "server/BackendServer.h"

namespace Tillbrook::Game {

void BackendServer::Send(std::shared_ptr<IServerRequest> request) {
  if (!request) return;
  // No server is named: the device is offline for the game.
  request->Fail(0, "Device is offline");
}

Platform::Routine BackendServer::SendRoutine(std::shared_ptr<IServerRequest> request) {
  Send(std::move(request));
  co_return;
}

Platform::Routine BackendServer::ForceCheckConnection() { co_return; }

Platform::Routine BackendServer::Init() {
  initialized_ = true;
  co_return;
}

}  // namespace Tillbrook::Game

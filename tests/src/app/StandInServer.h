#pragma once
// The stand-in game server on a loopback port, with the game pointed at it for the test's scope: its
// address and its signing key are set as the deployment would set them, and unset again after. The
// invite event runs only where a test asks for it: its first meeting spotlights the event's badge,
// which the other tests' stories do not expect.
#include <cstdlib>
#include <string>

#include "server/standin/GameServerStandIn.h"

namespace TillbrookTest {

struct StandInServer {
  std::string key = Tillbrook::Game::GameServerStandIn::NewTestKey();
  Tillbrook::Game::GameServerStandIn server{{key, "", "", true}};

  explicit StandInServer(bool inviteEvent = false) {
    server.SetInviteEvent(inviteEvent);
    server.Start();
    setenv("TILLBROOK_SERVER_URL", server.BaseUrl().c_str(), 1);
    setenv("TILLBROOK_BACKEND_SECRET_KEY", key.c_str(), 1);
  }
  ~StandInServer() {
    unsetenv("TILLBROOK_SERVER_URL");
    unsetenv("TILLBROOK_BACKEND_SECRET_KEY");
    server.Stop();
  }
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;
};

}  // namespace TillbrookTest

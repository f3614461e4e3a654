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

// The attribution service's test keys, as a deployment gives them, for the test's scope: without
// them the service is never started.
struct AttributionKeys {
  AttributionKeys() {
    setenv("TILLBROOK_ATTRIBUTION_DEV_KEY", "test-dev-key", 1);
    setenv("TILLBROOK_ATTRIBUTION_APP_ID", "id000000001", 1);
  }
  ~AttributionKeys() {
    unsetenv("TILLBROOK_ATTRIBUTION_DEV_KEY");
    unsetenv("TILLBROOK_ATTRIBUTION_APP_ID");
  }
  AttributionKeys(const AttributionKeys&) = delete;
  AttributionKeys& operator=(const AttributionKeys&) = delete;
};

}  // namespace TillbrookTest

#pragma once
// The server starter module: prepares the server connection with the deployment's addresses and
// key, restores the player's registration and runs the first connectivity check. No dependencies;
// it is ready once that check has ended (at most its last limit), whether or not it found the
// server.
#include <memory>

#include "core/ServerConnectionModule.h"
#include "server/BackendServer.h"

namespace Tillbrook::Game {

class BackendServerStarter : public ServerConnectionModule {
 public:
  BackendServerStarter();
  ~BackendServerStarter() override;

  void Prepare() override;
  Platform::Routine Init() override;
  // The exchanges of the connection advance once a frame.
  void Update() override;
  BackendServer* backendServer() const override { return server_.get(); }
  std::shared_ptr<PendingServerTime> RequestServerTime(TimeAnswer answer) override;
  // A test puts its own facade in place, before Prepare; otherwise Prepare picks the one the
  // deployment calls for.
  void SetBackendServer(std::unique_ptr<BackendServer> server);

  std::string ClassName() const override { return "BackendServerStarter"; }

 private:
  std::unique_ptr<BackendServer> server_;
  bool chosen_ = false;
};

}  // namespace Tillbrook::Game

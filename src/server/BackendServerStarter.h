#pragma once
// The server starter module: prepares the server connection with the build configuration's values.
// No dependencies; it is ready in the first frame after start-up begins.
#include <memory>

#include "core/ServerConnectionModule.h"
#include "server/BackendServer.h"

namespace Tillbrook::Game {

class BackendServerStarter : public ServerConnectionModule {
 public:
  BackendServerStarter();
  ~BackendServerStarter() override;

  void Prepare() override;
  // The exchanges of the connection advance once a frame.
  void Update() override;
  BackendServer* backendServer() const override { return server_.get(); }
  std::shared_ptr<PendingServerTime> RequestServerTime(TimeAnswer answer) override;
  // The protocol layer (or a test) puts its own facade in place, before Prepare.
  void SetBackendServer(std::unique_ptr<BackendServer> server);

  std::string ClassName() const override { return "BackendServerStarter"; }

 private:
  std::unique_ptr<BackendServer> server_;
};

}  // namespace Tillbrook::Game

#pragma once
// The face of the server starter module that the ground floor sees: the module that holds the server
// connection and can ask the server for its time. The server folder implements it; the clock and the
// application frame only hold it, so they do not depend on the protocol.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/BaseAppModule.h"

namespace Tillbrook::Game {

class BackendServer;

// One time question on its way; cancelling it means its answer is never delivered.
class PendingServerTime {
 public:
  virtual ~PendingServerTime() = default;
  virtual void Cancel() = 0;
};

class ServerConnectionModule : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // The connection; nullptr when the module holds none.
  virtual BackendServer* backendServer() const = 0;

  // The server's UTC time in Unix milliseconds, or nothing when the request failed.
  using TimeAnswer = std::function<void(std::optional<int64_t> unixMilliseconds)>;
  // Sends one time request over the connection and calls `answer` once when it is settled (possibly
  // before this returns). Requires a connection.
  virtual std::shared_ptr<PendingServerTime> RequestServerTime(TimeAnswer answer) = 0;

  std::string ClassName() const override { return "ServerConnectionModule"; }
};

}  // namespace Tillbrook::Game

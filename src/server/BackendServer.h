#pragma once
// The one door to the game server. This base is the facade of a build whose deployment names no
// server: the device counts as offline, every request fails at once through its ErrorEvent with
// code 0 and the text "Device is offline", and the connection reports "offline" and quality 0. The
// facade with a transport (HttpBackendServer, BackendConnection.h) takes its place when a server
// is named.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "server/ServerRequest.h"

namespace Tillbrook::Game {

// The values the server starter takes from the build configuration. The secret key is held here
// only to sign requests; nothing logs it.
struct ServerSettings {
  std::string serverUrl;
  std::string analyticsUrl;
  std::string systemLogUrl;
  std::string backendSecretKey;
  std::string projectCode;
  // Every exchange ends by these limits, so that a server that accepts and never answers holds
  // nothing: a reply that has not come by then fails with code 0.
  int32_t connectTimeoutMs = 10000;
  int32_t requestTimeoutMs = 20000;
  // Seconds between the connectivity checks once the first has run.
  int32_t checkInterval = 30;
};

class BackendServer {
 public:
  virtual ~BackendServer() = default;

  virtual void Configure(const ServerSettings& settings) { settings_ = settings; }
  const ServerSettings& Settings() const { return settings_; }
  bool HasSecretKey() const { return !settings_.backendSecretKey.empty(); }

  // "offline", "mobile" or "wifi".
  virtual std::string GetConnectionType() const { return "offline"; }
  // 0 to 100.
  virtual int32_t GetConnectionQuality() const { return 0; }
  // True when the last connectivity check succeeded.
  virtual bool IsOnline() const { return false; }

  // Fire and forget: the request answers later through its own events.
  virtual void Send(std::shared_ptr<IServerRequest> request);
  // The same as a routine that ends once the request has answered (at once when offline).
  virtual Platform::Routine SendRoutine(std::shared_ptr<IServerRequest> request);
  // Runs the connectivity check at once; callers wait for it to end.
  virtual Platform::Routine ForceCheckConnection();
  // Advances the exchanges in flight; the server starter calls it once a frame.
  virtual void Poll() {}
  // The start: the stored registration, then the first connectivity check. Ends whether or not
  // the server was reached.
  virtual Platform::Routine Init();
  // The first connectivity check has finished.
  bool IsInitialized() const { return initialized_; }
  // A registration failed in this run (requests then go without a token).
  bool IsRegisteredFailed() const { return registeredFailed_; }
  // The developer panel's switches: a fixed state instead of probing.
  virtual void SetDebugConnection(bool /*isFake*/) {}
  virtual void SetDebugOnlineStatus(bool /*isOnline*/) {}

  // The player's registration at the server: the player's id and the session token that
  // authenticates the player's requests. Empty until the registration completes. Setting it raises
  // AuthEvent. The token is a secret: nothing logs it.
  virtual void SetAuthorization(std::string userId, std::string token) {
    userId_ = std::move(userId);
    token_ = std::move(token);
    AuthEvent.Invoke();
  }
  const std::string& UserId() const { return userId_; }
  const std::string& AuthToken() const { return token_; }
  bool IsRegistered() const { return token_.find_first_not_of(" \t\r\n") != std::string::npos; }

  // True when the connection is gained, false when it is lost.
  Platform::Event<bool> ConnectionStatus;
  // The player's registration completed (or changed).
  Platform::Event<> AuthEvent;

 protected:
  ServerSettings settings_;
  std::string userId_;
  std::string token_;
  bool initialized_ = false;
  bool registeredFailed_ = false;
};

}  // namespace Tillbrook::Game

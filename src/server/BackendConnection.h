#pragma once
// The signed JSON exchange with the game server, and the facade that sends requests over it.
//
// One exchange is one POST of the request's JSON body to the address of its kind (its host's base
// address followed by the kind's path), gzip-compressed ("Content-Encoding: gzip"), with the
// headers "Sign" (Base64 of the HMAC-SHA256 of the uncompressed UTF-8 body under the signing key),
// "ClientVersion", "Content-Type" and, once the player has a token, "Authorization: Bearer". The
// body is serialised, compressed and signed on a worker task. A reply of status exactly 200 is
// unpacked when it says gzip and read by its request once, on a worker task too, and the request
// gets what it read on the main thread; any other status, or no reply within the limits, fails the
// request with the status (0 without one) and the transport's error text. Each kind's reply is
// bounded by its size limit (BackendProtocol::MaxReplyBytes), on the wire and unpacked.
//
// A stored registration whose token or user id no request can carry (TokenRefusal, UserIdRefusal)
// is dropped at start, and the device registers again.
//
// The signing key and the addresses come from the deployment setting (core/GameConfig.h), never
// from the source or the packaged data; nothing logs the key, the token or a whole reply.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "server/BackendProtocol.h"
#include "server/BackendServer.h"
#include "server/ConnectionChecker.h"

namespace Tillbrook::Game {

// The "Sign" header's value for these body bytes.
std::string GetSignature(std::string_view secretKey, std::string_view body);

// The body bytes of a request, ready to go: what the worker task makes.
struct PreparedBody {
  std::string text;    // the UTF-8 JSON that is signed
  std::string packed;  // what is uploaded (the gzip of text)
  std::string sign;
  std::string error;  // why it could not be made, or empty
};
PreparedBody PrepareBody(const std::string& secretKey, std::string text, bool zip = true);

// One exchange on its way: done once the request has been answered (or failed).
struct Exchange {
  bool done = false;
  Platform::HttpRequestHandle http;
};

class BackendConnection {
 public:
  void Init(const ConnectionConfig& config, BackendProtocol protocol = BackendProtocol::Default());
  void SetToken(std::string token) { token_ = std::move(token); }
  void SetClientVersion(std::string version) { clientVersion_ = std::move(version); }
  void SetTimeouts(int32_t connectMs, int32_t totalMs) {
    connectTimeoutMs_ = connectMs;
    timeoutMs_ = totalMs;
  }
  // The base address of the entry's host joined with its path.
  std::string GetUrl(const BackendProtocol::RequestConfig& entry) const;
  // The full address of a kind, or empty when the kind has none.
  std::string GetUrl(RequestType type) const;
  // Sends the request; it answers through its own events, on the main thread. The exchange reads
  // done at once when the request failed before sending.
  std::shared_ptr<Exchange> SendRequest(Platform::HttpClient& http, std::shared_ptr<IServerRequest> request);

 private:
  void Post(Platform::HttpClient& http, std::shared_ptr<IServerRequest> request, const std::string& url, const PreparedBody& body,
            std::shared_ptr<Exchange> exchange);

  ConnectionConfig config_;
  std::string clientVersion_;
  std::string token_;
  std::string commonUrl_;
  std::map<RequestType, std::string> urlMap_;
  int32_t connectTimeoutMs_ = 10000, timeoutMs_ = 20000;
};

// The facade with a transport: gates each request on the connectivity check and the player's
// registration, registers the device when it first finds the server, and keeps the token in the
// preferences ("Token", "UserId").
class HttpBackendServer : public BackendServer {
 public:
  HttpBackendServer();
  ~HttpBackendServer() override;

  void Configure(const ServerSettings& settings) override;
  Platform::Routine Init() override;
  std::string GetConnectionType() const override { return IsOnline() ? "wifi" : "offline"; }
  int32_t GetConnectionQuality() const override;
  bool IsOnline() const override { return checker_.connected; }
  void Send(std::shared_ptr<IServerRequest> request) override;
  Platform::Routine SendRoutine(std::shared_ptr<IServerRequest> request) override;
  // Straight to the connection, without the checks.
  Platform::Routine RequestRoutine(std::shared_ptr<IServerRequest> request);
  Platform::Routine RegisterUser();
  Platform::Routine ForceCheckConnection() override;
  void Poll() override;
  void SetDebugConnection(bool isFake) override { checker_.debugStatus = isFake; }
  void SetDebugOnlineStatus(bool isOnline) override { checker_.overidenStatus = isOnline; }
  // The token also goes with every request of the connection ("Authorization: Bearer").
  void SetAuthorization(std::string userId, std::string token) override {
    connection_.SetToken(token);
    BackendServer::SetAuthorization(std::move(userId), std::move(token));
  }

  BackendConnection& connection() { return connection_; }
  ConnectionChecker& connectionChecker() { return checker_; }
  bool registering() const { return registering_; }

 private:
  void OnConnected();
  void OnConnectionLost() { ConnectionStatus.Invoke(false); }
  Platform::RoutineHost& Host();

  std::unique_ptr<Platform::HttpClient> http_;
  BackendConnection connection_;
  ConnectionChecker checker_;
  std::unique_ptr<Platform::RoutineHost> host_;
  bool registering_ = false;
  uint64_t checkedFrame_ = 0;
  // Guards the routines started on the host against a facade that is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game

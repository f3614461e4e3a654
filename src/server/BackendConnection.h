#pragma once
// The signed JSON exchange with the game server, and the facade that sends requests over it.
//
// One exchange is one POST of the request's JSON body to the address of its kind (the main base
// address followed by the kind's path), gzip-compressed ("Content-Encoding: gzip"), with the headers
// "Sign" (Base64 of the HMAC-SHA256 of the uncompressed UTF-8 body under the signing key),
// "ClientVersion", "Content-Type" and, once the player has a token, "Authorization: Bearer".
// A reply of status 200 is decompressed when it says gzip and handed to the request as text; any
// other status, or no reply, fails the request with the status (0 without one) and the transport's
// error text.
//
// The signing key comes from the deployment setting (core/GameConfig.h), never from the source or
// the packaged data; nothing logs it or the bodies.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/HttpClient.h"
#include "server/BackendServer.h"

namespace Tillbrook::Game {

// The "Sign" header's value for these body bytes.
std::string GetSignature(std::string_view secretKey, std::string_view body);

class BackendConnection {
 public:
  // The request kinds' paths under the main base address.
  static std::map<RequestType, std::string> DefaultPaths();

  void Init(const ServerSettings& settings, std::string clientVersion);
  void SetToken(std::string token) { token_ = std::move(token); }
  // The full address of a kind, or empty when the kind has none.
  std::string GetUrl(RequestType type) const;
  // Sends the request; it answers through its own events inside HttpClient polls.
  // An empty handle when it failed before sending.
  // `noAnswer` runs when no reply arrived at all (the connection is gone).
  Platform::HttpRequestHandle SendRequest(Platform::HttpClient& http, std::shared_ptr<IServerRequest> request,
                                          std::function<void()> noAnswer = {});

 private:
  ServerSettings settings_;
  std::string clientVersion_;
  std::string token_;
  std::map<RequestType, std::string> urlMap_;
};

// The facade with a transport: requests go out while the device is online; the connectivity check
// asks the main base address for any HTTP answer.
class HttpBackendServer : public BackendServer {
 public:
  HttpBackendServer();
  ~HttpBackendServer() override;

  void Configure(const ServerSettings& settings) override;
  std::string GetConnectionType() const override { return online_ ? "wifi" : "offline"; }
  int32_t GetConnectionQuality() const override { return online_ ? 100 : 0; }
  bool IsOnline() const override { return online_; }
  void Send(std::shared_ptr<IServerRequest> request) override;
  // Sends, and ends once the request has answered.
  Platform::Routine SendRoutine(std::shared_ptr<IServerRequest> request) override;
  Platform::Routine ForceCheckConnection() override;
  void Poll() override;
  // The token also goes with every request of the connection ("Authorization: Bearer").
  void SetAuthorization(std::string userId, std::string token) override {
    connection_.SetToken(token);
    BackendServer::SetAuthorization(std::move(userId), std::move(token));
  }

  BackendConnection& connection() { return connection_; }

 private:
  void SetOnline(bool online);
  Platform::HttpRequestHandle Post(std::shared_ptr<IServerRequest> request);

  std::unique_ptr<Platform::HttpClient> http_;
  BackendConnection connection_;
  bool online_ = false;
  uint64_t checks_ = 0;
};

}  // namespace Tillbrook::Game

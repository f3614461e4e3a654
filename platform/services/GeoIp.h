#pragma once
// Plain web look-ups (a GET whose answer is text), and our stand-in for the two services the game
// asks so: an IP-echo service, which answers the device's public address as plain text, and the
// geo-IP service, which answers a signed look-up of an address with the country as JSON
// ({"country":{"code":"DE","name":"Germany"}}) and refuses one whose signature does not match.
#include <functional>
#include <map>
#include <string>

#include "platform/services/StandIn.h"

namespace Platform::Web {

struct WebAnswer {
  bool ok = false;
  int status = 0;
  std::string body;
  std::string error;  // when not ok
};

class IWebGet {
 public:
  virtual ~IWebGet() = default;
  // The answer on the main thread.
  virtual void Get(const std::string& url, std::function<void(const WebAnswer&)> done) = 0;
};

class LocalGeoIp final : public IWebGet, public Services::StandInService {
 public:
  // `ipEchoUrl` and `geoIpUrl` are the addresses it answers (the geo-IP one followed by the
  // address looked up); `signingKey` the secret the signature is made with.
  LocalGeoIp(std::string ipEchoUrl, std::string geoIpUrl, std::string signingKey);

  std::string publicIp = "203.0.113.7";
  // Address -> the country's answer body; an address without one answers an empty body.
  std::map<std::string, std::string> countries{{"203.0.113.7", R"({"country":{"code":"DE","name":"Germany"}})"}};
  bool echoFails = false;
  int delayMs = 0;

  void Get(const std::string& url, std::function<void(const WebAnswer&)> done) override;

 private:
  WebAnswer Answer(const std::string& url) const;

  std::string ipEchoUrl_;
  std::string geoIpUrl_;
  std::string signingKey_;
};

}  // namespace Platform::Web

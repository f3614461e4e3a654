/*
 * Answers address and country look-ups in process. Get records the call and hands a job to Later;
 * that job calls Answer, so the public fields are read when it runs, not when Get is called. The
 * echo address must match exactly, while the geo-IP address only has to be a prefix.
 */
#include "platform/services/GeoIp.h"

#include <algorithm>
#include <cctype>

#include "platform/codec/Digest.h"

namespace Platform::Web {

LocalGeoIp::LocalGeoIp(std::string ipEchoUrl, std::string geoIpUrl, std::string signingKey)
    : ipEchoUrl_(std::move(ipEchoUrl)), geoIpUrl_(std::move(geoIpUrl)), signingKey_(std::move(signingKey)) {}

void LocalGeoIp::Get(const std::string& url, std::function<void(const WebAnswer&)> done) {
  Record(url.rfind(ipEchoUrl_, 0) == 0 ? "Get ip-echo" : "Get geo-ip");
  Later(delayMs, [this, url, done = std::move(done)] { done(Answer(url)); });
}

WebAnswer LocalGeoIp::Answer(const std::string& url) const {
  if (url == ipEchoUrl_) {
    if (echoFails) return {false, 0, "", "Cannot resolve destination host"};
    return {true, 200, publicIp, ""};
  }
  if (geoIpUrl_.empty() || url.rfind(geoIpUrl_, 0) != 0) return {false, 404, "", "HTTP/1.1 404 Not Found"};
  const std::string rest = url.substr(geoIpUrl_.size());
  const size_t query = rest.find("?sign=");
  const size_t code = rest.find("&withCode=true");
  if (query == std::string::npos || code == std::string::npos) return {false, 400, "", "HTTP/1.1 400 Bad Request"};
  const std::string ip = rest.substr(0, query);
  const std::string sign = rest.substr(query + 6, code - query - 6);
  auto expected = Md5Hex(signingKey_ + ip);
  std::string lower = expected ? *expected : std::string();
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The comparison is case-sensitive: the caller must send lower-case hex. An empty signing key
  // refuses every look-up.
  if (signingKey_.empty() || sign != lower) return {false, 403, "", "HTTP/1.1 403 Forbidden"};
  auto it = countries.find(ip);
  return {true, 200, it == countries.end() ? std::string() : it->second, ""};
}

}  // namespace Platform::Web

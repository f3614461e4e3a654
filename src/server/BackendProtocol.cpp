/*
 * Builds the table that sends a request kind to a path and a host, bounds the size of a reply by
 * its kind and reads the server's error body. The path is the kind's own name.
 */
#include "server/BackendProtocol.h"

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {

BackendProtocol BackendProtocol::Default() {
  BackendProtocol p;
  // The bound is the last number covered: a kind numbered above getViralData gets no entry.
  for (int32_t k = 0; k <= static_cast<int32_t>(RequestType::getViralData); ++k) {
    const auto kind = static_cast<RequestType>(k);
    if (kind == RequestType::gdprAccept) continue;
    Host host = Host::main;
    if (kind == RequestType::analytics) host = Host::analytics;
    if (kind == RequestType::loading || kind == RequestType::error || kind == RequestType::fps) host = Host::systemLog;
    p.Requests[kind] = {RequestTypeName(kind), host};
  }
  return p;
}

size_t BackendProtocol::MaxReplyBytes(RequestType type) {
  constexpr size_t kSmall = 16u << 10;
  switch (type) {
    case RequestType::summary:
    case RequestType::linkDeviceToSocialNetwork: return 4u << 20;
    case RequestType::loadBundles:
    case RequestType::GetFriendProgress: return 1u << 20;
    case RequestType::validatePurchase: return 64u << 10;
    default: return kSmall;
  }
}

bool ErrorResponse::Read(const std::string& text, ErrorResponse& out) {
  // Parsing without exceptions turns malformed text into a discarded value, so bad input ends in
  // false and not in a throw.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  for (auto [name, into] : {std::pair{"error", &out.error}, std::pair{"message", &out.message}, std::pair{"stack", &out.stack}}) {
    auto it = json.find(name);
    // A missing or null member leaves its field as it was, so "{}" reads successfully.
    if (it == json.end() || it->is_null()) continue;
    if (!it->is_string()) return false;
    *into = it->get<std::string>();
  }
  return true;
}

}  // namespace Tillbrook::Game

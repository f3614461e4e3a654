#include "server/ServerRequest.h"

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {

const char* RequestTypeName(RequestType type) {
  switch (type) {
    case RequestType::validatePurchase: return "validatePurchase";
    case RequestType::analytics: return "analytics";
    case RequestType::loading: return "loading";
    case RequestType::error: return "error";
    case RequestType::fps: return "fps";
    case RequestType::time: return "time";
  }
  return "unknown";
}

bool TimeRequest::Parse(const std::string& text, TimeResponse& out) const {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  auto it = json.find("timestamp");
  if (it == json.end() || !it->is_number_integer()) return false;
  out.timestamp = it->get<int64_t>();
  return true;
}

void LogBackendRequest::WriteBody(nlohmann::json& body) const {
  body["packageId"] = package_.timestamp;
  body["events"] = package_.data;
  body["compressed"] = package_.compressed;
}

}  // namespace Tillbrook::Game

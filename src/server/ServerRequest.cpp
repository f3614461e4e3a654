#include "server/ServerRequest.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kServerRequestArea = "Server";

// A member of the reply of the expected JSON type, or nothing.
template <class T>
bool ReadText(const nlohmann::json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}
}  // namespace

const char* RequestTypeName(RequestType type) {
  switch (type) {
    case RequestType::register_: return "register";
    case RequestType::loadBundles: return "loadBundles";
    case RequestType::validatePurchase: return "validatePurchase";
    case RequestType::analytics: return "analytics";
    case RequestType::loading: return "loading";
    case RequestType::error: return "error";
    case RequestType::fps: return "fps";
    case RequestType::summary: return "summary";
    case RequestType::takePresent: return "takePresent";
    case RequestType::gdprAccept: return "gdprAccept";
    case RequestType::time: return "time";
    case RequestType::confirmMessage: return "confirmMessage";
    case RequestType::linkDeviceToSocialNetwork: return "linkDeviceToSocialNetwork";
    case RequestType::SaveUserProgress: return "SaveUserProgress";
    case RequestType::GetFriendProgress: return "GetFriendProgress";
    case RequestType::friendRegister: return "friendRegister";
    case RequestType::getViralData: return "getViralData";
  }
  return "unknown";
}

std::string TruncatedForLog(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = limit;
  // Never split a UTF-8 sequence: step back to the start of the character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

namespace {
// Why the text is not a value a request can carry, or empty.
std::string VisibleAsciiRefusal(const std::string& text, const char* what, size_t maxLength) {
  if (text.size() > maxLength)
    return std::string("the ") + what + " is " + std::to_string(text.size()) + " bytes long (at most " +
           std::to_string(maxLength) + ")";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') return std::string("the ") + what + " holds a line break at byte " + std::to_string(i);
    if (c <= 0x20 || c >= 0x7F)
      return std::string("the ") + what + " holds a character that is not visible ASCII at byte " + std::to_string(i);
  }
  return {};
}
}  // namespace

std::string TokenRefusal(const std::string& token) {
  if (token.empty()) return "the token is empty";
  return VisibleAsciiRefusal(token, "token", kMaxTokenLength);
}

std::string UserIdRefusal(const std::string& userId) { return VisibleAsciiRefusal(userId, "user id", kMaxUserIdLength); }

void LogFailedResponse(int64_t code, const std::string& text) {
  Platform::Log::Warning(kServerRequestArea, "Failed Response :: responseCode = " + std::to_string(code) + ", error = " + text);
}

void LogUnreadableResponse(const std::string& text) { Platform::Log::Error(kServerRequestArea, text); }

bool TimeRequest::Parse(const std::string& text, TimeResponse& out) const {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  auto it = json.find("timestamp");
  if (it == json.end() || !it->is_number_integer()) return false;
  out.timestamp = it->get<int64_t>();
  return true;
}

LogBackendRequest::LogBackendRequest(RequestType kind, LogPackage package)
    : kind_(kind), package_(std::move(package)), clientTime_(TimeManager::Now()) {}

void LogBackendRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["deviceId"] = deviceId_;
  body["packageId"] = package_.timestamp;
  body["events"] = package_.data;
  body["compressed"] = package_.compressed;
}

bool BaseSuccessRequest::Parse(const std::string& text, SuccessResponse& out) const {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  auto it = json.find("success");
  if (it == json.end()) return true;  // missing: stays false, refused by Validate
  if (!it->is_boolean()) return false;
  out.success = it->get<bool>();
  return true;
}

void RegisterRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = data_.clientTime;
  body["locale"] = data_.locale;
  body["os"] = data_.os;
  body["osFamily"] = data_.osFamily;
  body["client_version"] = data_.client_version;
  body["platform"] = data_.platform;
  body["utcOffset"] = data_.utcOffset;
}

bool RegisterRequest::Parse(const std::string& text, RegisterUserResponse& out) const {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  // Missing members keep their defaults; a member of the wrong type makes the reply unreadable.
  for (auto [name, into] : {std::pair{"userId", &out.userId}, std::pair{"token", &out.token}})
    if (json.contains(name) && !ReadText(json, name, *into)) return false;
  return true;
}

bool RegisterRequest::Validate(const RegisterUserResponse& r) const {
  std::string why = TokenRefusal(r.token);
  if (why.empty()) why = UserIdRefusal(r.userId);
  if (why.empty()) return true;
  Platform::Log::Warning(kServerRequestArea,
                         "The registration is refused: " + why + "; nothing is stored and the device registers again");
  return false;
}

std::string RegisterRequest::QuotedReply(const std::string& text) const {
  return "the registration reply (" + std::to_string(text.size()) + " bytes)";
}

int32_t LanguageNumber(const std::string& isoCode) {
  static constexpr std::array<std::pair<const char*, int32_t>, 41> kTable{{
      {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},  {"da", 8},
      {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17},
      {"hu", 18}, {"is", 19}, {"id", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26},
      {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sk", 32}, {"sl", 33}, {"es", 34},
      {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
  }};
  std::string code;
  for (char c : isoCode.substr(0, 2)) code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, number] : kTable)
    if (code == name) return number;
  return 42;
}

}  // namespace Tillbrook::Game

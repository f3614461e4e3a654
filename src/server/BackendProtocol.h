#pragma once
// Where each request kind goes: its path under one of three base addresses, and the reply codes of
// the protocol with the text keys that a failure shows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "server/ServerRequest.h"

namespace Tillbrook::Game {

struct BackendProtocol {
  enum class Host : int32_t { main = 0, analytics = 1, systemLog = 2 };
  struct RequestConfig {
    std::string path;  // appended to the host's base address as it stands (no separator)
    Host host = Host::main;
  };
  std::map<RequestType, RequestConfig> Requests;

  // The game's table: every kind that the game sends, by its name, under the host it belongs to.
  // gdprAccept is never sent and has no entry.
  static BackendProtocol Default();

  // The largest reply of a kind, on the wire and unpacked alike: what its content needs, with room.
  // Only the summary and the device link carry a player's cloud copy (a few hundred KB for a player
  // of years); the friends' list has an entry per friend; every other reply is a few members. A
  // reply above its kind's limit fails: code 0 when the transport stops at the limit, 1 when it
  // unpacks beyond it.
  static size_t MaxReplyBytes(RequestType type);
};

// The start-up copy of the deployment's addresses and key.
struct ConnectionConfig {
  std::string serverUrl;
  std::string analyticsUrl;
  std::string systemLogUrl;
  std::string backendSecretKey;
  std::string connectionCheckerUrl;
};

// The reply codes: 0 for no connection, else the HTTP status.
namespace BackendResponseTypes {
constexpr int64_t UnavaialbleConnection = 0;  // spelled so in the protocol
constexpr int64_t OK = 200;
constexpr int64_t NoContent = 204;
constexpr int64_t Found = 302;
constexpr int64_t BadRequest = 400;
constexpr int64_t Unauthorized = 401;
constexpr int64_t Forbidden = 403;
constexpr int64_t NotFound = 404;
constexpr int64_t InternalServerError = 500;
constexpr int64_t ServiceUnavailable = 503;
inline bool IsWrongOperation(int64_t code) { return code >= 400 && code <= 417; }
inline bool IsBackendError(int64_t code) { return code >= 500 && code <= 505; }
inline bool ContainCode(int64_t code) { return IsWrongOperation(code) || IsBackendError(code); }
inline const char* GetKeyByCode(int64_t code) {
  if (IsWrongOperation(code)) return "error_code_wrong_operation";
  if (IsBackendError(code)) return "error_code_backend_side";
  return "error_code_other";
}
}  // namespace BackendResponseTypes

// The codes of a reply that arrived but could not be used.
namespace ResponseHandleErrorTypes {
constexpr int64_t JSONParseError = 1;
constexpr int64_t InvalidResponse = 2;
inline bool ContainCode(int64_t code) { return code == JSONParseError || code == InvalidResponse; }
inline const char* GetKeyByCode(int64_t code) { return ContainCode(code) ? "error_code_wrong_operation" : "error_code_other"; }
}  // namespace ResponseHandleErrorTypes

// The JSON body the server sends with a failure status.
struct ErrorResponse {
  std::string error, message, stack;
  // Nothing when the text is not such a body.
  static bool Read(const std::string& text, ErrorResponse& out);
  std::string ToString() const {
    return "Error: " + error + "\nMessage: " + message + (stack.empty() ? "" : "\nStack: " + stack);
  }
};

}  // namespace Tillbrook::Game

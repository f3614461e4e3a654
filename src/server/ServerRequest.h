#pragma once
// Typed requests to the game server and their answers. A request raises either ResponseEvent (with
// Success set just before) or ErrorEvent (a code and a text), later, on the main thread. Destroy()
// drops every handler of both events, so an answer arriving afterwards reaches nobody.
//
// Error codes of the client side: 0 the device is offline or no reply came, 1 the response could
// not be parsed, 2 the response failed validation (or the kind has no address); other codes are the
// reply's HTTP status (see BackendResponseTypes.h).
//
// The texts of a failure are diagnostics: a reply quoted in them is cut short (it may carry a whole
// cloud save), and nothing in them is meant for the player.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

// The protocol's request kinds, as numbers on the wire.
enum class RequestType : int32_t {
  register_ = 0,  // "register" on the wire; the name is taken in C++
  loadBundles = 1,
  validatePurchase = 2,
  analytics = 3,
  loading = 4,
  error = 5,
  fps = 6,
  summary = 7,
  takePresent = 8,
  gdprAccept = 9,
  time = 10,
  confirmMessage = 11,
  linkDeviceToSocialNetwork = 12,
  SaveUserProgress = 13,
  GetFriendProgress = 14,
  friendRegister = 15,
  getViralData = 16,
};

// The kind's name as the protocol spells it ("register", "summary", ...).
const char* RequestTypeName(RequestType type);

// A reply or body quoted in a log line or an error text: at most `limit` bytes, marked when cut.
std::string TruncatedForLog(const std::string& text, size_t limit = 200);

class IServerRequest {
 public:
  virtual ~IServerRequest() = default;
  virtual RequestType Type() const = 0;
  // The request's own fields, written into the request body by the protocol layer.
  virtual void WriteBody(nlohmann::json& body) const = 0;
  // Delivery of an answer text: parsed, validated, then ResponseEvent or ErrorEvent.
  virtual void DeliverResponseText(const std::string& text) = 0;
  virtual void Fail(int64_t code, const std::string& text) = 0;
  virtual void Destroy() = 0;
  virtual bool Success() const = 0;
  // Whether the request waits for the player's registration and carries the token. Only the log
  // records, and the time question (a first start must not wait for registration to learn the
  // time), go without.
  virtual bool AuthRequired() const { return true; }
  // The last failure: its text and its code (empty and 0 while none).
  const std::string& Error() const { return error_; }
  int64_t ResponseCode() const { return responseCode_; }

 protected:
  std::string error_;
  int64_t responseCode_ = 0;
};

template <class TResponse>
class BaseServerRequest : public IServerRequest {
 public:
  Platform::Event<const TResponse&> ResponseEvent;
  Platform::Event<int64_t, const std::string&> ErrorEvent;

  const TResponse& Response() const { return response_; }
  bool Success() const override { return success_; }

  // A parsed answer; raises ResponseEvent with Success set just before.
  void Deliver(TResponse response) {
    response_ = std::move(response);
    success_ = true;
    ResponseEvent.Invoke(response_);
  }
  void DeliverResponseText(const std::string& text) override;
  // A failure: recorded, raised, logged.
  void Fail(int64_t code, const std::string& text) override;
  void Destroy() override {
    ResponseEvent.Clear();
    ErrorEvent.Clear();
  }

 protected:
  // Reads the answer text; false when it is not a response of this request.
  virtual bool Parse(const std::string& text, TResponse& out) const = 0;
  // A parsed answer that the request accepts.
  virtual bool Validate(const TResponse&) const { return true; }

 private:
  TResponse response_{};
  bool success_ = false;
};

void LogFailedResponse(int64_t code, const std::string& text);
void LogUnreadableResponse(const std::string& text);

template <class TResponse>
void BaseServerRequest<TResponse>::Fail(int64_t code, const std::string& text) {
  error_ = text;
  responseCode_ = code;
  ErrorEvent.Invoke(code, text);
  LogFailedResponse(code, text);
}

template <class TResponse>
void BaseServerRequest<TResponse>::DeliverResponseText(const std::string& text) {
  TResponse parsed{};
  if (!Parse(text, parsed)) {
    const std::string why =
        "Unable to parse server response: " + TruncatedForLog(text) + ", exception:not a reply of this request";
    LogUnreadableResponse(why);
    Fail(1, why);
    return;
  }
  if (!Validate(parsed)) {
    Fail(2, "Invalid response: " + TruncatedForLog(text));
    return;
  }
  Deliver(std::move(parsed));
}

// The server's time: a request of kind time with no fields of its own.
struct TimeResponse {
  int64_t timestamp = 0;  // the server's current time, Unix milliseconds
};

class TimeRequest : public BaseServerRequest<TimeResponse> {
 public:
  RequestType Type() const override { return RequestType::time; }
  void WriteBody(nlohmann::json&) const override {}
  bool AuthRequired() const override { return false; }

 protected:
  bool Parse(const std::string& text, TimeResponse& out) const override;
};

// One system-log package for the server's system log.
struct LogPackage {
  std::string name;
  std::string data;
  bool compressed = false;
  int64_t timestamp = 0;
};
struct EmptyResponse {};

class LogBackendRequest : public BaseServerRequest<EmptyResponse> {
 public:
  LogBackendRequest(RequestType kind, LogPackage package);
  RequestType Type() const override { return kind_; }
  void WriteBody(nlohmann::json& body) const override;
  bool AuthRequired() const override { return false; }
  const LogPackage& Package() const { return package_; }
  // The device the records come from (the body's "deviceId").
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }

 protected:
  bool Parse(const std::string&, EmptyResponse&) const override { return true; }

 private:
  RequestType kind_;
  LogPackage package_;
  std::string deviceId_;
  int64_t clientTime_ = 0;
};

// A reply that says whether the server did what was asked. "success" false, or missing, is a
// failure (code 2): the feature must not act as if it had been done.
struct SuccessResponse {
  bool success = false;
};

class BaseSuccessRequest : public BaseServerRequest<SuccessResponse> {
 protected:
  bool Parse(const std::string& text, SuccessResponse& out) const override;
  bool Validate(const SuccessResponse& r) const override { return r.success; }
};

// The device's registration: the player's server id and the token of every later request.
struct RegisterUserData {
  int64_t clientTime = 0;
  int32_t locale = 42;  // the language table's number (English 10, Unknown 42)
  std::string os;
  int32_t osFamily = 0;  // Other 0, MacOSX 1, Windows 2, Linux 3
  std::string client_version;
  std::string platform;  // "ios" or "android"
  int32_t utcOffset = 0;
};
struct RegisterUserResponse {
  std::string userId;
  std::string token;
};

class RegisterRequest : public BaseServerRequest<RegisterUserResponse> {
 public:
  explicit RegisterRequest(RegisterUserData data) : data_(std::move(data)) {}
  RequestType Type() const override { return RequestType::register_; }
  void WriteBody(nlohmann::json& body) const override;
  const RegisterUserData& Data() const { return data_; }

 protected:
  bool Parse(const std::string& text, RegisterUserResponse& out) const override;
  // A token it can send again: a blank one would leave the player unregistered.
  bool Validate(const RegisterUserResponse& r) const override;

 private:
  RegisterUserData data_;
};

// The language table of the registration, by an ISO 639-1 code ("en" gives 10; unknown codes 42).
int32_t LanguageNumber(const std::string& isoCode);

}  // namespace Tillbrook::Game

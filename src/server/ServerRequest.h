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
#include <optional>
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

// The registration's values go into the headers and bodies of every later request, so each must be
// something a request can carry: visible ASCII only (no space, no control character, no line break,
// no NUL) and short. Why the value cannot be used, or empty when it can; the texts never quote it.
// The user id may be empty (a registration without one is still a registration).
inline constexpr size_t kMaxTokenLength = 4096;
inline constexpr size_t kMaxUserIdLength = 256;
std::string TokenRefusal(const std::string& token);
std::string UserIdRefusal(const std::string& userId);

// A reply read into what its request makes of it: made on a worker task, handed to the request on
// the main thread.
class ReadReply {
 public:
  virtual ~ReadReply() = default;
  // Set when the reply could not even be read as text (a gzip reply that does not unpack): the
  // request fails with code 1 and this text.
  std::string unreadable;
};

class IServerRequest {
 public:
  virtual ~IServerRequest() = default;
  virtual RequestType Type() const = 0;
  // The request's own fields, written into the request body by the protocol layer.
  virtual void WriteBody(nlohmann::json& body) const = 0;
  // Reads an answer text. The protocol layer calls it on a worker task, once per reply, so it reads
  // nothing but the text and the request's own fields, which do not change once it is sent.
  virtual std::shared_ptr<ReadReply> ReadResponse(const std::string& text) const = 0;
  // Hands a read reply to the request on the main thread (the response is moved out of it):
  // validated, then ResponseEvent or ErrorEvent.
  virtual void DeliverReply(ReadReply& reply) = 0;
  // Both at once, on the calling thread.
  void DeliverResponseText(const std::string& text) { DeliverReply(*ReadResponse(text)); }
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
  // Moves the response out, for an owner that keeps it (a large one is not copied).
  TResponse TakeResponse() { return std::move(response_); }
  bool Success() const override { return success_; }

  // A parsed answer; raises ResponseEvent with Success set just before.
  void Deliver(TResponse response) {
    response_ = std::move(response);
    success_ = true;
    ResponseEvent.Invoke(response_);
  }
  std::shared_ptr<ReadReply> ReadResponse(const std::string& text) const override;
  void DeliverReply(ReadReply& reply) override;
  // A failure: recorded, raised, logged.
  void Fail(int64_t code, const std::string& text) override;
  void Destroy() override {
    ResponseEvent.Clear();
    ErrorEvent.Clear();
  }

 protected:
  // Reads the answer text; false when it is not a response of this request. It runs on a worker
  // task (ReadResponse): it reads only the text and the request's own fields.
  virtual bool Parse(const std::string& text, TResponse& out) const = 0;
  // A parsed answer that the request accepts.
  virtual bool Validate(const TResponse&) const { return true; }
  // The reply as a failure's text quotes it (on the worker task, with the reading).
  virtual std::string QuotedReply(const std::string& text) const { return TruncatedForLog(text); }

 private:
  struct Reading : ReadReply {
    std::optional<TResponse> response;
    std::string quoted;
  };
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
std::shared_ptr<ReadReply> BaseServerRequest<TResponse>::ReadResponse(const std::string& text) const {
  auto reading = std::make_shared<Reading>();
  TResponse parsed{};
  if (Parse(text, parsed)) reading->response.emplace(std::move(parsed));
  reading->quoted = QuotedReply(text);
  return reading;
}

template <class TResponse>
void BaseServerRequest<TResponse>::DeliverReply(ReadReply& reply) {
  auto* reading = dynamic_cast<Reading*>(&reply);
  if (!reply.unreadable.empty() || !reading || !reading->response) {
    const std::string why = !reply.unreadable.empty()
                                ? reply.unreadable
                                : "Unable to parse server response: " + (reading ? reading->quoted : std::string()) +
                                      ", exception:not a reply of this request";
    LogUnreadableResponse(why);
    Fail(1, why);
    return;
  }
  if (!Validate(*reading->response)) {
    Fail(2, "Invalid response: " + reading->quoted);
    return;
  }
  Deliver(std::move(*reading->response));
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
  // A token and a user id that every later request can carry (TokenRefusal, UserIdRefusal); a
  // refused registration is not stored and the device registers again.
  bool Validate(const RegisterUserResponse& r) const override;
  // The reply holds the token: a failure quotes only its size.
  std::string QuotedReply(const std::string& text) const override;

 private:
  RegisterUserData data_;
};

// The language table of the registration, by an ISO 639-1 code ("en" gives 10; unknown codes 42).
int32_t LanguageNumber(const std::string& isoCode);

}  // namespace Tillbrook::Game

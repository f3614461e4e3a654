#pragma once
// Typed requests to the game server and their answers. A request raises either ResponseEvent (with
// Success set just before) or ErrorEvent (a code and a text), later, on the main thread. Destroy()
// drops every handler of both events, so an answer arriving afterwards reaches nobody.
//
// Error codes of the client side: 0 the device is offline, 1 the response could not be parsed,
// 2 the response failed validation; other codes are the transfer's.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

// The protocol's request kinds, as numbers on the wire.
enum class RequestType : int32_t {
  validatePurchase = 2,
  analytics = 3,
  loading = 4,
  error = 5,
  fps = 6,
  time = 10,
};

const char* RequestTypeName(RequestType type);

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
  void Fail(int64_t code, const std::string& text) override { ErrorEvent.Invoke(code, text); }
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

template <class TResponse>
void BaseServerRequest<TResponse>::DeliverResponseText(const std::string& text) {
  TResponse parsed{};
  if (!Parse(text, parsed)) {
    Fail(1, "Unable to parse server response: " + text);
    return;
  }
  if (!Validate(parsed)) {
    Fail(2, "Invalid response: " + text);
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
  LogBackendRequest(RequestType kind, LogPackage package) : kind_(kind), package_(std::move(package)) {}
  RequestType Type() const override { return kind_; }
  void WriteBody(nlohmann::json& body) const override;
  const LogPackage& Package() const { return package_; }

 protected:
  bool Parse(const std::string&, EmptyResponse&) const override { return true; }

 private:
  RequestType kind_;
  LogPackage package_;
};

}  // namespace Tillbrook::Game

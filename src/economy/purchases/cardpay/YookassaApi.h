#pragma once
// The card-payment API's records and its requests: the product list, payment creation, completion
// and confirmation, with the error body. Every record reads leniently (a missing key leaves its
// default, an unknown key is ignored, a missing array reads empty) and writes its keys in order.
//
// Requests carry the player's session token ("Authorization: Bearer") and go over HTTPS (plain
// HTTP only to loopback, the HTTP client's rule). Nothing secret reaches the log: request and
// answer bodies are logged with the e-mail and the receipts masked.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/services/Purchasing.h"

namespace Corvanta::Core::Payments {

enum class YookassaLocale { Russian = 0, English = 1 };

struct YookassaProductInfo {
  std::string productId;
  std::string ruDescription;
  std::string enDescription;
  int64_t ruPrice = 0;
};

struct YookassaPaymentCompleteResponse {
  std::string productId;
  std::string transactionId;
  std::string receipt;
};

struct YookassaGetProductsResponse {
  std::vector<YookassaProductInfo> products;
  std::vector<YookassaPaymentCompleteResponse> payments;
};

struct YookassaPaymentCreateRequest {
  std::string projectId;
  std::string playerId;
  std::string productId;
  std::string email;
  YookassaLocale language = YookassaLocale::Russian;
};

struct YookassaPaymentCreateResponse {
  std::string transactionId;
  std::string returnUrl;
  std::string confirmationUrl;
};

struct YookassaPaymentCompleteRequest {
  std::string transactionId;
  bool paymentClosedByUser = false;
};

struct YookassaPaymentConfirmRequest {
  std::string transactionId;
};
struct YookassaPaymentConfirmResponse {};

struct YookassaErrorResponse {
  int32_t purchaseFailureReason = 7;
  std::string errorMessage;
};

// Readers (throw nlohmann's exceptions on a body that is not JSON or has a key of the wrong kind)
// and writers.
void from_json(const nlohmann::json& j, YookassaProductInfo& v);
void from_json(const nlohmann::json& j, YookassaPaymentCompleteResponse& v);
void from_json(const nlohmann::json& j, YookassaGetProductsResponse& v);
void from_json(const nlohmann::json& j, YookassaPaymentCreateResponse& v);
void from_json(const nlohmann::json& j, YookassaPaymentConfirmResponse& v);
void from_json(const nlohmann::json& j, YookassaErrorResponse& v);
void from_json(const nlohmann::json& j, YookassaPaymentCreateRequest& v);
void from_json(const nlohmann::json& j, YookassaPaymentCompleteRequest& v);
void from_json(const nlohmann::json& j, YookassaPaymentConfirmRequest& v);
std::string ToBody(const YookassaPaymentCreateRequest& v);
std::string ToBody(const YookassaPaymentCompleteRequest& v);
std::string ToBody(const YookassaPaymentConfirmRequest& v);

// A failure of an API request: the purchase service's reason and a text for the player's dialog.
struct YookassaFailure {
  Platform::Purchasing::PurchaseFailureReason reason = Platform::Purchasing::PurchaseFailureReason::Unknown;
  std::string message;
};

class YookassaWebRequestFactory {
 public:
  static Platform::HttpRequest CreateRequest(const std::string& host, const std::string& endpoint, const std::string& token);
  static Platform::HttpRequest CreateRequest(const std::string& host, const std::string& endpoint, const std::string& body,
                                             const std::string& token);
  // The request's outcome by the names web requests give it: "Success", "ConnectionError",
  // "ProtocolError" (an HTTP error status), "DataProcessingError".
  static std::string ResultName(const Platform::HttpResponse& response);

  // True with `success` set when the answer is a non-empty 2xx body that reads as T; otherwise the
  // failure: the error body's reason and message for an HTTP error status, else unknown with the
  // result name (or the reading error).
  template <class T>
  static bool ParseResponse(const Platform::HttpResponse& response, std::optional<T>& success, YookassaFailure& failure);

  // Parse failures logged as errors so far in the run.
  static int ParseFailuresLogged() { return parseFailures_; }

 private:
  static bool Parse(const Platform::HttpResponse& response, void* out, void (*read)(const nlohmann::json&, void*),
                    YookassaFailure& failure);
  static int parseFailures_;
};

template <class T>
bool YookassaWebRequestFactory::ParseResponse(const Platform::HttpResponse& response, std::optional<T>& success,
                                              YookassaFailure& failure) {
  T value{};
  success.reset();
  if (!Parse(
          response, &value, [](const nlohmann::json& j, void* o) { from_json(j, *static_cast<T*>(o)); }, failure))
    return false;
  success = std::move(value);
  return true;
}

}  // namespace Corvanta::Core::Payments

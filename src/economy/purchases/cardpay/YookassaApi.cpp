/*
 * Builds the HTTP requests of the card-payment API and reads its answers. ToBody turns a record
 * into the JSON text that CreateRequest posts, and ParseResponse passes the answer to Parse with a
 * reader for the expected record. Parse catches the exceptions readers throw and turns them into a
 * YookassaFailure, so callers test a bool. Sending is left to the caller. The count of parse
 * failures is static and therefore shared by all requests.
 */
#include "economy/purchases/cardpay/YookassaApi.h"

#include <nlohmann/json.hpp>

#include "economy/purchases/LogMask.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::Payments {
namespace {
constexpr const char* kYookassaApiArea = "Yookassa";
using nlohmann::json;

// A missing or null key leaves the record's default in place. A value of the wrong kind makes get
// throw, which Parse reports as a failure. On a JSON value that is not an object, find gives end,
// so nothing is read.
template <class V>
void Read(const json& j, const char* key, V& out) {
  if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<V>();
}

// Both requests and answers go through here before logging, so a new sensitive key has to be added
// to these lists.
std::string Masked(const std::string& body) { return LogMask::JsonBody(body, {"email"}, {"receipt"}); }
}  // namespace

int YookassaWebRequestFactory::parseFailures_ = 0;

void from_json(const json& j, YookassaProductInfo& v) {
  Read(j, "productId", v.productId);
  Read(j, "ruDescription", v.ruDescription);
  Read(j, "enDescription", v.enDescription);
  Read(j, "ruPrice", v.ruPrice);
}
void from_json(const json& j, YookassaPaymentCompleteResponse& v) {
  Read(j, "productId", v.productId);
  Read(j, "transactionId", v.transactionId);
  Read(j, "receipt", v.receipt);
}
void from_json(const json& j, YookassaGetProductsResponse& v) {
  Read(j, "products", v.products);
  Read(j, "payments", v.payments);
}
void from_json(const json& j, YookassaPaymentCreateResponse& v) {
  Read(j, "transactionId", v.transactionId);
  Read(j, "returnUrl", v.returnUrl);
  Read(j, "confirmationUrl", v.confirmationUrl);
}
// The record has no fields for Read to check, so the kind of the answer is tested explicitly;
// otherwise an array or a number would count as a confirmation.
void from_json(const json& j, YookassaPaymentConfirmResponse&) {
  if (!j.is_object()) throw json::type_error::create(302, "the answer is not an object", &j);
}
void from_json(const json& j, YookassaErrorResponse& v) {
  Read(j, "purchaseFailureReason", v.purchaseFailureReason);
  Read(j, "errorMessage", v.errorMessage);
}
void from_json(const json& j, YookassaPaymentCreateRequest& v) {
  Read(j, "projectId", v.projectId);
  Read(j, "playerId", v.playerId);
  Read(j, "productId", v.productId);
  Read(j, "email", v.email);
  int language = 0;
  Read(j, "language", language);
  // Only 1 selects English; 0, a missing key or any other number gives Russian.
  v.language = language == 1 ? YookassaLocale::English : YookassaLocale::Russian;
}
void from_json(const json& j, YookassaPaymentCompleteRequest& v) {
  Read(j, "transactionId", v.transactionId);
  Read(j, "paymentClosedByUser", v.paymentClosedByUser);
}
void from_json(const json& j, YookassaPaymentConfirmRequest& v) { Read(j, "transactionId", v.transactionId); }

std::string ToBody(const YookassaPaymentCreateRequest& v) {
  // ordered_json keeps the keys in the order written here, where plain json would sort them by
  // name.
  nlohmann::ordered_json j{{"projectId", v.projectId},
                           {"playerId", v.playerId},
                           {"productId", v.productId},
                           {"email", v.email},
                           {"language", static_cast<int>(v.language)}};
  return j.dump();
}
std::string ToBody(const YookassaPaymentCompleteRequest& v) {
  nlohmann::ordered_json j{{"transactionId", v.transactionId}, {"paymentClosedByUser", v.paymentClosedByUser}};
  return j.dump();
}
std::string ToBody(const YookassaPaymentConfirmRequest& v) {
  nlohmann::ordered_json j{{"transactionId", v.transactionId}};
  return j.dump();
}

// The two overloads differ only in the number of strings: with three the last is the token and the
// method is GET, with four the third is the body and the method is POST.
Platform::HttpRequest YookassaWebRequestFactory::CreateRequest(const std::string& host, const std::string& endpoint,
                                                               const std::string& token) {
  Platform::Log::Info(kYookassaApiArea, "Yookassa: Request " + endpoint);
  Platform::HttpRequest r;
  r.method = Platform::HttpMethod::Get;
  r.url = host + endpoint;
  // An empty token sends no Authorization header at all.
  if (!token.empty()) r.headers.push_back({"Authorization", "Bearer " + token});
  return r;
}

Platform::HttpRequest YookassaWebRequestFactory::CreateRequest(const std::string& host, const std::string& endpoint,
                                                               const std::string& body, const std::string& token) {
  Platform::Log::Info(kYookassaApiArea, "Yookassa: Request " + endpoint + ": " + Masked(body));
  Platform::HttpRequest r;
  r.method = Platform::HttpMethod::Post;
  r.url = host + endpoint;
  r.body = body;
  r.headers.push_back({"Content-Type", "application/json"});
  if (!token.empty()) r.headers.push_back({"Authorization", "Bearer " + token});
  return r;
}

// The status matters only when the transfer itself succeeded: 204 gives Success, 404 gives
// ProtocolError.
std::string YookassaWebRequestFactory::ResultName(const Platform::HttpResponse& response) {
  switch (response.error) {
    case Platform::HttpError::None: return response.status >= 200 && response.status < 300 ? "Success" : "ProtocolError";
    case Platform::HttpError::Protocol: return "DataProcessingError";
    default: return "ConnectionError";
  }
}

bool YookassaWebRequestFactory::Parse(const Platform::HttpResponse& response, void* out,
                                      void (*read)(const nlohmann::json&, void*), YookassaFailure& failure) {
  const std::string& text = response.body;
  const std::string result = ResultName(response);
  Platform::Log::Info(kYookassaApiArea,
                      "Yookassa: Response (" + std::to_string(response.status) + " - " + result + "): " + Masked(text));
  try {
    if (!text.empty() && response.IsSuccess()) {
      read(json::parse(text), out);
      // The failure is overwritten on success too, so callers must go by the return value and not
      // by this reason.
      failure = {Platform::Purchasing::PurchaseFailureReason::PurchasingUnavailable, {}};
      return true;
    }
    // An HTTP error with a body is expected to carry the server's own reason. A body that is not
    // JSON throws and ends in the catch below.
    if (!text.empty() && response.error == Platform::HttpError::None && response.status >= 400) {
      YookassaErrorResponse error = json::parse(text).get<YookassaErrorResponse>();
      const int reason = error.purchaseFailureReason;
      // The range check keeps the cast within 0 to 7: a reason of 3 is passed on as it is, while 9
      // or -1 becomes Unknown.
      failure.reason = reason >= 0 && reason <= 7 ? static_cast<Platform::Purchasing::PurchaseFailureReason>(reason)
                                                  : Platform::Purchasing::PurchaseFailureReason::Unknown;
      failure.message = error.errorMessage;
      return false;
    }
    // Reached for a transport failure, an empty body or a status that is neither success nor 400
    // and above; the result name serves as the message.
    failure = {Platform::Purchasing::PurchaseFailureReason::Unknown, result};
    return false;
  } catch (const std::exception& e) {
    failure = {Platform::Purchasing::PurchaseFailureReason::Unknown, e.what()};
    // Only the first failure of the run logs the masked body; later ones log just the exception
    // text, which keeps repeated bad answers from filling the log.
    if (parseFailures_ == 0)
      Platform::Log::Error(kYookassaApiArea, "An error occurred while parsing text: " + Masked(text) + " (" + e.what() + ")");
    else
      Platform::Log::Error(kYookassaApiArea, e.what());
    ++parseFailures_;
    return false;
  }
}

}  // namespace Corvanta::Core::Payments

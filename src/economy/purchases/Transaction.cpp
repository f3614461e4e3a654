/*
 * Converts a purchase to and from its stored JSON form and records failures on it. Both numeric
 * codes and store reasons end up as the same error structure, holding localization keys for the
 * dialogs and a raw body for the log. Each failure replaces the error already on the transaction
 * and is logged as a warning. Nothing here raises events; callers do that once the error is set.
 */
#include "economy/purchases/Transaction.h"

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::Payments {
using Platform::Purchasing::PurchaseFailureReason;
using Tillbrook::Game::Json;

// A transaction made by the default constructor, as in FromJson, keeps timestamp 0 instead.
Transaction::Transaction(std::string gameId, std::string storeId)
    : productGameId(std::move(gameId)),
      productStoreId(std::move(storeId)),
      timestamp(static_cast<double>(Tillbrook::Game::TimeManager::Now())) {}

// The key names must match those in FromJson: a key renamed on one side only reads back as empty
// or 0.
Json Transaction::ToJson() const {
  Json j{{"title", title},
         {"description", description},
         {"receipt", receipt},
         {"floatedUsdPrice", floatedUsdPrice},
         {"floatedLocalPrice", floatedLocalPrice},
         {"currency", currency},
         {"productGameId", productGameId},
         {"productStoreId", productStoreId},
         {"transactionId", transactionId},
         {"timestamp", timestamp},
         {"item", item},
         {"contentType", contentType},
         {"storeName", storeName}};
  // The "error" key exists only for a failed purchase.
  if (error)
    j["error"] = Json{{"title", error->title},
                      {"description", error->description},
                      {"errorBody", error->errorBody},
                      {"errorCode", error->errorCode}};
  return j;
}

// Tolerates damaged or older data: a value that is not an object gives a default transaction, and
// a missing or wrongly typed field gives empty text or 0. A timestamp stored as the text "5" reads
// as 0, without an exception.
Transaction Transaction::FromJson(const Json& j) {
  Transaction t;
  if (!j.is_object()) return t;
  const auto text = [&](const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const auto number = [&](const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  t.title = text("title");
  t.description = text("description");
  t.receipt = text("receipt");
  // Assigned directly and not through the setters, so usdPrice() and localPrice() stay 0 after a
  // load.
  t.floatedUsdPrice = static_cast<float>(number("floatedUsdPrice"));
  t.floatedLocalPrice = static_cast<float>(number("floatedLocalPrice"));
  t.currency = text("currency");
  t.productGameId = text("productGameId");
  t.productStoreId = text("productStoreId");
  t.transactionId = text("transactionId");
  t.timestamp = number("timestamp");
  t.item = text("item");
  t.contentType = text("contentType");
  t.storeName = text("storeName");
  return t;
}

// Codes 50 and 52 share one text. HandleFail checks ContainCode first, so the default serves only
// direct callers.
const char* MarketErrorTypes::GetKeyByCode(int64_t code) {
  switch (code) {
    case 50: return "error_code_unavailable_product";
    case 51: return "error_code_not_initialized_store";
    case 52: return "error_code_unavailable_product";
    case 53: return "error_code_unavailable_connection";
    default: return "error_code_other";
  }
}

void TransactionStatusHandler::HandleFail(Transaction& transaction, int64_t code) {
  HandleFail(transaction, code, MapOfKeysForPaymentStatus::DEFAULT_FAIL_TEXT);
}

// The given text is used only when no range claims the code: 404 gives the wrong-operation key and
// 503 the backend key whatever the text says, while 600 shows the text, or the default key if it
// is empty.
void TransactionStatusHandler::HandleFail(Transaction& transaction, int64_t code, const std::string& text) {
  TransactionError e;
  e.title = MapOfKeysForPaymentStatus::DEFAULT_FAIL_TITLE;
  if (MarketErrorTypes::ContainCode(code))
    e.description = MarketErrorTypes::GetKeyByCode(code);
  else if (code == 1 || code == 2)
    e.description = MapOfKeysForPaymentStatus::WRONG_OPERATION_TEXT;
  else if (code >= 400 && code <= 417)
    e.description = MapOfKeysForPaymentStatus::WRONG_OPERATION_TEXT;
  else if (code >= 500 && code <= 505)
    e.description = MapOfKeysForPaymentStatus::ERROR_ON_BACKEND_SIDE_TEXT;
  else
    e.description = text.empty() ? MapOfKeysForPaymentStatus::DEFAULT_FAIL_TEXT : text;
  e.errorBody = "Error code: " + std::to_string(code);
  // The error field holds 32 bits; the body above keeps the full 64-bit code.
  e.errorCode = static_cast<int32_t>(code);
  Platform::Log::Warning("Payments", "Fail " + e.errorBody);
  // Moved last, since the log line above still needs the body.
  transaction.error = std::move(e);
}

// The reason's enum value goes into the same errorCode field as the numeric codes, so the number
// alone does not tell which kind it is; the prefix of errorBody does.
void TransactionStatusHandler::HandleFail(Transaction& transaction, PurchaseFailureReason reason) {
  TransactionError e;
  e.title = MapOfKeysForPaymentStatus::DEFAULT_FAIL_TITLE;
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
    case PurchaseFailureReason::ProductUnavailable: e.description = MapOfKeysForPaymentStatus::UNAVAILABLE_PRODUCT_TEXT; break;
    case PurchaseFailureReason::UserCancelled: e.description = MapOfKeysForPaymentStatus::PAYMENT_CANCELLED_TEXT; break;
    case PurchaseFailureReason::PaymentDeclined: e.description = MapOfKeysForPaymentStatus::PAYMENT_DECLINED_TEXT; break;
    case PurchaseFailureReason::DuplicateTransaction:
      e.description = MapOfKeysForPaymentStatus::DUPLICATE_TRANSACTION_TEXT;
      break;
    // Reasons without a text of their own land here, such as ExistingPurchasePending from a
    // suspended test purchase.
    default: e.description = MapOfKeysForPaymentStatus::DEFAULT_FAIL_TEXT; break;
  }
  e.errorBody = std::string("PurchaseFailureReason: ") + Platform::Purchasing::PurchaseFailureReasonName(reason);
  e.errorCode = static_cast<int32_t>(reason);
  Platform::Log::Warning("Payments", "Fail " + e.errorBody);
  transaction.error = std::move(e);
}

std::string MaskForLog(const std::string& secret) {
  if (secret.size() <= 12) return std::string(secret.size(), '*');
  return secret.substr(0, 4) + "..." + std::to_string(secret.size()) + " chars..." + secret.substr(secret.size() - 4);
}

}  // namespace Corvanta::Core::Payments

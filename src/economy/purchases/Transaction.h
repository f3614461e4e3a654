#pragma once
// One purchase and its failure, and the failure texts of purchases.
#include <cstdint>
#include <optional>
#include <string>

#include "data/DataItem.h"
#include "platform/services/Purchasing.h"

namespace Corvanta::Core::Payments {

struct TransactionError {
  std::string title;
  std::string description;
  std::string errorBody;
  int32_t errorCode = 0;
};

// One purchase. Stored inside the purchase history with its text, number and float fields; the
// exact prices and proceeds are not stored (after a load the float copies carry the prices).
class Transaction {
 public:
  Transaction() = default;
  // Stamped with the current time (milliseconds since 1970).
  Transaction(std::string gameId, std::string storeId);

  std::string title;
  std::string description;
  std::string receipt;
  float floatedUsdPrice = 0;
  float floatedLocalPrice = 0;
  double localRevenue = 0;
  double usdRevenue = 0;
  std::string currency;
  std::string productGameId;
  std::string productStoreId;
  std::string transactionId;
  double timestamp = 0;
  std::string item;
  std::string contentType;
  std::optional<TransactionError> error;
  std::string storeName;
  // Which purchase the player started in this run, to route its outcome back to whoever started it:
  // 0 for a purchase the store reported on its own (after a restart, or one retried). Not stored.
  uint64_t attemptId = 0;

  double usdPrice() const { return usdPrice_; }
  void setUsdPrice(double value) {
    usdPrice_ = value;
    floatedUsdPrice = static_cast<float>(value);
  }
  double localPrice() const { return localPrice_; }
  void setLocalPrice(double value) {
    localPrice_ = value;
    floatedLocalPrice = static_cast<float>(value);
  }

  // The stored form (the purchase history keeps it as it is).
  Tillbrook::Game::Json ToJson() const;
  static Transaction FromJson(const Tillbrook::Game::Json& json);

 private:
  double usdPrice_ = 0;
  double localPrice_ = 0;
};

// The purchase error codes.
struct MarketErrorTypes {
  static constexpr int32_t UnavailableProduct = 50;
  static constexpr int32_t StoreNotInitialized = 51;
  static constexpr int32_t UnknownPurchase = 52;
  static constexpr int32_t UnavailableConnection = 53;
  static constexpr int32_t StoreInitializationIsInterrupted = 54;
  static bool ContainCode(int64_t code) { return code >= 50 && code <= 53; }
  static const char* GetKeyByCode(int64_t code);
};

struct MapOfKeysForPaymentStatus {
  static constexpr const char* DEFAULT_FAIL_TITLE = "error_common_title";
  static constexpr const char* DEFAULT_FAIL_TEXT = "error_code_other";
  static constexpr const char* UNAVAILABLE_PRODUCT_TEXT = "error_code_unavailable_product";
  static constexpr const char* WRONG_OPERATION_TEXT = "error_code_wrong_operation";
  static constexpr const char* PAYMENT_DECLINED_TEXT = "error_code_payment_declined";
  static constexpr const char* PAYMENT_CANCELLED_TEXT = "error_code_payment_cancelled";
  static constexpr const char* DUPLICATE_TRANSACTION_TEXT = "error_code_duplicate_transaction";
  static constexpr const char* ERROR_ON_BACKEND_SIDE_TEXT = "error_code_backend_side";
  static constexpr const char* UNAVAILABLE_CONNECTION_TEXT = "error_code_unavailable_connection";
  static constexpr const char* STORE_NOT_INITIALIZED = "error_code_not_initialized_store";
  static constexpr const char* SUCCESS_PURCHASE_TITLE = "success_purchase_title";
  static constexpr const char* SUCCESS_PURCHASE_TEXT = "success_purchase_text";
};

// Records a failure on a transaction: the title key, the description key for the code (purchase
// codes first, then the reply-handling codes, then the HTTP codes, else the given text), the body
// "Error code: N" and the code. Texts are localization keys; the dialogs localize them.
class TransactionStatusHandler {
 public:
  static void HandleFail(Transaction& transaction, int64_t code);
  static void HandleFail(Transaction& transaction, int64_t code, const std::string& text);
  static void HandleFail(Transaction& transaction, Platform::Purchasing::PurchaseFailureReason reason);
};

// A receipt or an e-mail address as the logs may show it: the first and last four characters.
std::string MaskForLog(const std::string& secret);

}  // namespace Corvanta::Core::Payments

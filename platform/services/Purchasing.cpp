/*
 * Maps the two failure enums to their names and gathers the product ids a store is started with.
 * The name functions return string literals, so the pointers stay valid for the whole run.
 */
#include "platform/services/Purchasing.h"

namespace Platform::Purchasing {

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  // Reached when an integer cast to the enum matches no case, such as 8.
  return "Unknown";
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "Unknown";
}

void ConfigurationBuilder::AddProduct(const std::string& id, ProductType) {
  // Ids keep the order of their first adding, and repeats are dropped: "a", "b", "a" leaves "a",
  // "b". The type plays no part.
  for (const auto& p : products_)
    if (p == id) return;
  products_.push_back(id);
}

}  // namespace Platform::Purchasing

/*
 * Sends one store purchase to the game server for confirmation and carries the confirmed amounts
 * back. The constructor takes everything it needs from the Transaction, so WriteBody only copies
 * stored fields into the body. Parse reads the reply and records in complete whether the amounts
 * arrived, and ApplyTo then writes the accepted figures into a transaction.
 */
#include "economy/purchases/ValidatePurchaseRequest.h"

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "economy/purchases/Products.h"

namespace Corvanta::Core::Payments {

// The price becomes text here; floatedLocalPrice is used only when localPrice() is zero. The
// client time is that of construction, not of sending.
ValidatePurchaseRequest::ValidatePurchaseRequest(const Transaction& t)
    : clientTime_(Tillbrook::Game::TimeManager::Now()),
      receipt_(t.receipt),
      price_(InvariantDecimal(t.localPrice() != 0 ? t.localPrice() : t.floatedLocalPrice)),
      currency_(t.currency),
      productId_(t.productStoreId),
      transactionId_(t.transactionId),
      store_(t.storeName) {}

void ValidatePurchaseRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["receipt"] = receipt_;
  body["price"] = price_;
  body["currency"] = currency_;
  body["productId"] = productId_;
  body["transactionId"] = transactionId_;
  body["store"] = store_;
}

bool ValidatePurchaseRequest::Parse(const std::string& text, ValidatePurchaseResponse& out) const {
  // With exceptions off, malformed text yields a discarded value, which is not an object, so Parse
  // returns false.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return false;
  const auto amount = [&](const char* name, double& into) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() && ParseInvariantDecimal(it->get<std::string>(), into);
  };
  auto confirmed = json.find("isConfirmed");
  if (confirmed != json.end() && confirmed->is_boolean()) out.isConfirmed = confirmed->get<bool>();
  double local = 0;
  // localPrice is optional: without it the reply can still be complete.
  if (amount("localPrice", local)) out.localPrice = local;
  // Missing or malformed amounts are refused by Validate (an invalid reply, code 2).
  out.complete =
      amount("localProceed", out.localProceed) && amount("usdPrice", out.usdPrice) && amount("usdProceed", out.usdProceed);
  return true;
}

void ValidatePurchaseRequest::ApplyTo(const ValidatePurchaseResponse& reply, Transaction& t) {
  t.localRevenue = reply.localProceed;
  t.setUsdPrice(reply.usdPrice);
  t.usdRevenue = reply.usdProceed;
}

}  // namespace Corvanta::Core::Payments

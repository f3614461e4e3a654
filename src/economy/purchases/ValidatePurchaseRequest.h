#pragma once
// The game server's confirmation of one purchase. The body carries the client time, the receipt,
// the local price as invariant decimal text, the currency, the store product id, the store's
// transaction id and the store name; the reply carries the amounts as invariant decimal texts and
// whether the purchase is confirmed. A reply without an amount, or with one that is not a decimal
// number, is an invalid reply (code 2).
#include <string>

#include "economy/purchases/Transaction.h"
#include "server/ServerRequest.h"

namespace Corvanta::Core::Payments {

struct ValidatePurchaseResponse {
  double localPrice = 0;
  double localProceed = 0;
  double usdPrice = 0;
  double usdProceed = 0;
  bool isConfirmed = false;
  // Not on the wire: the three amounts were there, as decimal texts.
  bool complete = false;
};

class ValidatePurchaseRequest : public Tillbrook::Game::BaseServerRequest<ValidatePurchaseResponse> {
 public:
  explicit ValidatePurchaseRequest(const Transaction& transaction);
  Tillbrook::Game::RequestType Type() const override { return Tillbrook::Game::RequestType::validatePurchase; }
  void WriteBody(nlohmann::json& body) const override;
  // The purchase the request is about.
  const std::string& TransactionId() const { return transactionId_; }
  // Writes the reply's proceeds and USD price into the transaction.
  static void ApplyTo(const ValidatePurchaseResponse& reply, Transaction& transaction);

 protected:
  bool Parse(const std::string& text, ValidatePurchaseResponse& out) const override;
  bool Validate(const ValidatePurchaseResponse& r) const override { return r.complete; }

 private:
  int64_t clientTime_ = 0;
  std::string receipt_, price_, currency_, productId_, transactionId_, store_;
};

}  // namespace Corvanta::Core::Payments

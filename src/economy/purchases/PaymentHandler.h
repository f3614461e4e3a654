#pragma once
// The payment handler behind the purchase module: the store handler (real payments) or a test
// handler. Each purchase travels as its own Transaction and every outcome names the transaction it
// belongs to; no outcome is ever looked up in a shared slot.
#include <functional>
#include <string>
#include <vector>

#include "economy/purchases/Transaction.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Corvanta::Core::Payments {

class IPaymentHandler {
 public:
  virtual ~IPaymentHandler() = default;

  virtual bool IsInitialized() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual Platform::Routine Init() = 0;
  // Whether a confirmed purchase's rewards are granted and saved. The handler finishes a purchase
  // with the store only once this answers true, so a purchase whose grant failed (or was never
  // made, the game being killed first) stays open with the store and is reported again.
  using GrantRecord = std::function<bool(const Transaction&)>;
  virtual void SetGrantRecord(GrantRecord record) = 0;
  // Starts the purchase; false when it failed at once or waits for the store (the outcome follows
  // through the events either way).
  virtual bool StartTransaction(const Transaction& transaction) = 0;
  virtual bool HasSuspendedCompletedTransactions() const = 0;
  virtual std::vector<Transaction> GetLastSuspendedCompletedTransactions() const = 0;
  // Forgets a shown suspended purchase (by transaction id, or the first of that store id).
  virtual void SolveSuspendedPurchase(const std::string& id) = 0;
  virtual std::string GetInitializedStoreType() const = 0;
  virtual void Destroy() = 0;

  // Raised with the confirmed purchase; the listener grants it before the event returns.
  Platform::Event<Transaction&> SuccessEvent;
  // Raised with the failed purchase, its error recorded on it.
  Platform::Event<Transaction&> FailEvent;
  Platform::Event<> ProductsUpdatedEvent;
};

}  // namespace Corvanta::Core::Payments

#pragma once
// The analytics events of a purchase's outcome. No event carries the receipt: analytics goes to
// outside services, and a receipt is proof of a payment.
#include <cstdint>
#include <optional>
#include <string>

#include "economy/purchases/Transaction.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game::Analytics {

// What "transactionComplete" reads of the game at the moment of sending.
struct PurchaseContext {
  bool inLevel = false;
  std::optional<int32_t> lastLevel;
  int32_t sessionLevelsTry = 0;
  int64_t sessionTime = 0;
  std::string appName;
};

class TransactionCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  TransactionCompleteEvent(int64_t decisionTime, const Corvanta::Core::Payments::Transaction& transaction, int32_t coins,
                           int32_t index, bool flashOffer, const PurchaseContext& context);
};

class TransactionFailEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  TransactionFailEvent(const Corvanta::Core::Payments::Transaction& transaction, const std::string& message, int32_t coins,
                       bool flashOffer);
};

class ConnectionTypeBeforeTransactionEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  ConnectionTypeBeforeTransactionEvent(double id, const std::string& connectionType);
};

}  // namespace Tillbrook::Game::Analytics

/*
 * Turns the outcome of a purchase into analytics events by copying values into named parameters
 * while each event is being constructed. The transaction supplies the product, price and id, and
 * the caller passes in whatever concerns the game itself. The constructors change none of their
 * arguments, so the transaction must be filled in before an event is built from it.
 */
#include "economy/purchases/PurchaseAnalytics.h"

namespace Tillbrook::Game::Analytics {
using Corvanta::Analytics::AnalyticsValue;

TransactionCompleteEvent::TransactionCompleteEvent(int64_t decisionTime, const Corvanta::Core::Payments::Transaction& t,
                                                   int32_t coins, int32_t index, bool flashOffer, const PurchaseContext& c)
    : HACustomEvent("transactionComplete") {
  // The parameter names are the keys the event is sent with, so renaming one changes the data and
  // not just this code.
  AddParams("transactionId", AnalyticsValue(t.transactionId));
  AddParams("inLevel", AnalyticsValue(c.inLevel));
  // The store id goes out under both "item" and "productStoreId"; the transaction's own item field
  // is not read.
  AddParams("item", AnalyticsValue(t.productStoreId));
  AddParams("productId", AnalyticsValue(t.productGameId));
  AddParams("productStoreId", AnalyticsValue(t.productStoreId));
  // "receipt" is left out on purpose (see the header).
  if (c.lastLevel) AddParams("lastLevel", *c.lastLevel);
  AddParams("coins", coins);
  AddParams("currency", AnalyticsValue(t.currency));
  // A transaction read back by FromJson has localPrice() at 0 and only the float copy filled. A
  // stored 4.99 is then sent as about 4.98999977, the float widened to double.
  AddParams("localPrice", AnalyticsValue(t.localPrice() != 0 ? t.localPrice() : static_cast<double>(t.floatedLocalPrice)));
  AddParams("localProceed", AnalyticsValue(t.localRevenue));
  AddParams("usdPrice", AnalyticsValue(t.usdPrice()));
  AddParams("usdProceed", AnalyticsValue(t.usdRevenue));
  AddParams("sessionLevelsTry", c.sessionLevelsTry);
  AddParams("sessionTime", AnalyticsValue(c.sessionTime));
  AddParams("timeInBank", AnalyticsValue(decisionTime));
  AddParams("productTitle", AnalyticsValue(t.title));
  AddParams("productDescription", AnalyticsValue(t.description));
  AddParams("transactionTime", AnalyticsValue(t.timestamp));
  AddParams("appName", AnalyticsValue(c.appName));
  AddParams("contentType", "inapp");
  AddParams("index", index);
  AddParams("flashOffer", AnalyticsValue(flashOffer));
}

TransactionFailEvent::TransactionFailEvent(const Corvanta::Core::Payments::Transaction& t, const std::string& message,
                                           int32_t coins, bool flashOffer)
    : HACustomEvent("transactionFailed") {
  // The failure text comes from the message argument; the transaction's error field is not read
  // here.
  AddParams("coins", coins);
  AddParams("item", AnalyticsValue(t.productStoreId));
  AddParams("productId", AnalyticsValue(t.productGameId));
  AddParams("productStoreId", AnalyticsValue(t.productStoreId));
  AddParams("price", AnalyticsValue(t.localPrice() != 0 ? t.localPrice() : static_cast<double>(t.floatedLocalPrice)));
  AddParams("currency", AnalyticsValue(t.currency));
  AddParams("message", AnalyticsValue(message));
  AddParams("flashOffer", AnalyticsValue(flashOffer));
}

ConnectionTypeBeforeTransactionEvent::ConnectionTypeBeforeTransactionEvent(double id, const std::string& connectionType)
    : HACustomEvent("connectionTypeBeforeTransaction") {
  AddParams("click_id", AnalyticsValue(id));
  AddParams("connection", AnalyticsValue(connectionType));
}

}  // namespace Tillbrook::Game::Analytics

#include "economy/purchases/TestPaymentHandlers.h"

#ifdef TILLBROOK_DEV_TOOLS
#include "core/TimeManager.h"

namespace Tillbrook::Game {
using Corvanta::Core::Payments::Transaction;
using Corvanta::Core::Payments::TransactionStatusHandler;

LMDummyPaymentHandler::LMDummyPaymentHandler(std::function<bool()> isSuccessInAdmin,
                                             std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> products,
                                             std::map<std::string, float> defaultPrices)
    : isSuccessInAdmin_(std::move(isSuccessInAdmin)), products_(std::move(products)), defaultPrices_(std::move(defaultPrices)) {}

Platform::Routine LMDummyPaymentHandler::Init() {
  Platform::Purchasing::ConfigurationBuilder builder;
  if (products_) products_->FillBuilderProducts(builder);
  initialized_ = true;
  co_await Platform::NextFrame{};
}

bool LMDummyPaymentHandler::StartTransaction(const Transaction& transaction) {
  routines_.Start(TestPurchase(transaction), "TestPurchase");
  return true;
}

Platform::Routine LMDummyPaymentHandler::TestPurchase(Transaction t) {
  co_await Platform::RealSeconds{1.0f};
  if (isSuccessInAdmin_ && isSuccessInAdmin_()) {
    auto price = defaultPrices_.find(t.productStoreId);
    // The time alone would give two purchases of one millisecond the same id.
    t.transactionId = std::to_string(TimeManager::Now()) + "-" + std::to_string(++counter_);
    t.setUsdPrice(price == defaultPrices_.end() ? 0.0 : price->second);
    SuccessEvent.Invoke(t);
  } else {
    TransactionStatusHandler::HandleFail(t, 404);
    FailEvent.Invoke(t);
  }
}

Platform::Routine DummyPaymentHandler::Init() {
  initialized_ = true;
  co_return;
}

bool DummyPaymentHandler::StartTransaction(const Transaction& transaction) {
  routines_.Start(Confirm(transaction), "DummyPurchase");
  return true;
}

Platform::Routine DummyPaymentHandler::Confirm(Transaction t) {
  co_await Platform::NextFrame{};
  if (t.transactionId.empty()) t.transactionId = "dummy-" + std::to_string(TimeManager::Now()) + "-" + std::to_string(++counter_);
  SuccessEvent.Invoke(t);
}

}  // namespace Tillbrook::Game
#endif

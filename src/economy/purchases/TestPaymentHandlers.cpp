/*
 * Plays the store's part in a purchase without charging: a routine waits a while, then reports the
 * result through SuccessEvent or FailEvent. One handler can ask the player first and then follows
 * the configured outcome; the other confirms whatever it is given. Failures are written onto the
 * transaction before FailEvent, so listeners find the error already there. A suspended purchase
 * fails first, and is later confirmed and kept until it is solved.
 */
#include "economy/purchases/TestPaymentHandlers.h"

#include <optional>

#include "core/TimeManager.h"
#include "platform/services/Purchasing.h"

namespace Tillbrook::Game {
using Corvanta::Core::Payments::Transaction;
using Corvanta::Core::Payments::TransactionStatusHandler;
using Platform::Purchasing::PurchaseFailureReason;

// The outcome is kept as a function and asked for each purchase, so a changed switch takes effect
// without a new handler.
LMDummyPaymentHandler::LMDummyPaymentHandler(std::function<TestPurchaseOutcome()> outcome,
                                             std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> products,
                                             std::map<std::string, float> defaultPrices)
    : outcome_(std::move(outcome)), products_(std::move(products)), defaultPrices_(std::move(defaultPrices)) {}

Platform::Routine LMDummyPaymentHandler::Init() {
  Platform::Purchasing::ConfigurationBuilder builder;
  if (products_) products_->FillBuilderProducts(builder);
  initialized_ = true;
  co_await Platform::NextFrame{};
}

// True means only that the routine was started; refusals, even of an unknown product, arrive later
// through FailEvent.
bool LMDummyPaymentHandler::StartTransaction(const Transaction& transaction) {
  routines_.Start(TestPurchase(transaction), "TestPurchase");
  return true;
}

// Works on the caller's transaction, so ReleaseSuspended can read the new id afterwards. The first
// purchase at time 1700000000000 gets "1700000000000-1".
void LMDummyPaymentHandler::Confirm(Transaction& t) {
  auto price = defaultPrices_.find(t.productStoreId);
  // The time alone would give two purchases of one millisecond the same id.
  t.transactionId = std::to_string(TimeManager::Now()) + "-" + std::to_string(++counter_);
  t.setUsdPrice(price == defaultPrices_.end() ? 0.0 : price->second);
  SuccessEvent.Invoke(t);
}

// The transaction is taken by value because the routine runs on over later frames, when the
// caller's object may be gone.
Platform::Routine LMDummyPaymentHandler::TestPurchase(Transaction t) {
  const bool known = initialized_ && products_ && products_->HasStoreProduct(t.productStoreId);
  if (known && confirmation_) {
    // The answer is kept apart from the routine: a sheet answered after the handler went away
    // writes into it and nothing else.
    auto answer = std::make_shared<std::optional<bool>>();
    // The first answer counts; a second press in the sheet changes nothing.
    confirmation_(t, [answer](bool buy) {
      if (!answer->has_value()) *answer = buy;
    });
    while (!answer->has_value()) co_await Platform::NextFrame{};
    if (!**answer) {
      TransactionStatusHandler::HandleFail(t, PurchaseFailureReason::UserCancelled);
      FailEvent.Invoke(t);
      co_return;
    }
  }
  // Real time keeps the delay at one second even if game time is paused or scaled.
  co_await Platform::RealSeconds{1.0f};
  if (!known || !initialized_) {
    TransactionStatusHandler::HandleFail(t, PurchaseFailureReason::ProductUnavailable);
    FailEvent.Invoke(t);
    co_return;
  }
  // The outcome is read after the sheet and the delay, so a switch changed meanwhile still
  // applies. An empty function refuses.
  switch (outcome_ ? outcome_() : TestPurchaseOutcome::Refuse) {
    case TestPurchaseOutcome::Confirm: Confirm(t); break;
    case TestPurchaseOutcome::Refuse:
      TransactionStatusHandler::HandleFail(t, 404);
      FailEvent.Invoke(t);
      break;
    case TestPurchaseOutcome::Cancel:
      TransactionStatusHandler::HandleFail(t, PurchaseFailureReason::UserCancelled);
      FailEvent.Invoke(t);
      break;
    case TestPurchaseOutcome::Suspend: {
      // Copied before HandleFail marks t, so the later confirmation carries no error.
      Transaction later = t;
      later.attemptId = 0;  // its buyer hears of the failure now; the confirmation is shown apart
      suspended_.push_back(later);
      TransactionStatusHandler::HandleFail(t, PurchaseFailureReason::ExistingPurchasePending);
      FailEvent.Invoke(t);
      routines_.Start(ReleaseLater(), "TestPurchaseSuspended");
      break;
    }
  }
}

Platform::Routine LMDummyPaymentHandler::ReleaseLater() {
  co_await Platform::RealSeconds{kSuspendedSeconds};
  ReleaseSuspended();
}

void LMDummyPaymentHandler::ReleaseSuspended() {
  std::vector<Transaction> due;
  // Swapping empties the list first, so a listener that suspends or releases purchases during
  // Confirm cannot disturb this loop or confirm one twice.
  due.swap(suspended_);
  for (auto& t : due) {
    Confirm(t);
    // Must follow Confirm, which assigns the id used as the key here.
    shownApart_[t.transactionId] = t;
  }
}

std::vector<Transaction> LMDummyPaymentHandler::GetLastSuspendedCompletedTransactions() const {
  std::vector<Transaction> out;
  for (const auto& [id, t] : shownApart_) out.push_back(t);
  return out;
}

// Accepts a transaction id or, failing that, a store id. By store id just one entry goes, the
// first in transaction id order, so two purchases of one product need two calls.
void LMDummyPaymentHandler::SolveSuspendedPurchase(const std::string& id) {
  if (shownApart_.erase(id)) return;
  for (auto it = shownApart_.begin(); it != shownApart_.end(); ++it)
    if (it->second.productStoreId == id) {
      shownApart_.erase(it);
      return;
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
  // An id already present is kept, so a repeated transaction stays recognisable as the same one.
  if (t.transactionId.empty()) t.transactionId = "dummy-" + std::to_string(TimeManager::Now()) + "-" + std::to_string(++counter_);
  SuccessEvent.Invoke(t);
}

}  // namespace Tillbrook::Game

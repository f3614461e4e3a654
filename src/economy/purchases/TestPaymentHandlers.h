#pragma once
// Payment handlers that charge nobody, for builds without real payments (this desktop build has no
// platform store): every purchase flow of the game can be walked through, and each purchase is
// granted once, by the purchase module's grant record, like a store purchase.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/purchases/PaymentHandler.h"
#include "economy/purchases/Products.h"

namespace Tillbrook::Game {

// What the test handler does with the next purchases. Confirm and Refuse are the purchase module's
// switch; Cancel and Suspend only a developer build sets (the player cancels in the store's page; the
// store charges but reports the purchase later, when no buy dialog waits for it any more).
enum class TestPurchaseOutcome { Confirm, Refuse, Cancel, Suspend };

// What both test handlers share: no store, so nothing is ever suspended or waiting to be shown.
class LocalPaymentHandler : public Corvanta::Core::Payments::IPaymentHandler {
 public:
  void SetGrantRecord(GrantRecord) override {}
  bool HasSuspendedCompletedTransactions() const override { return false; }
  std::vector<Corvanta::Core::Payments::Transaction> GetLastSuspendedCompletedTransactions() const override { return {}; }
  void SolveSuspendedPurchase(const std::string&) override {}
  void Destroy() override { routines_.StopAll(); }

 protected:
  uint64_t counter_ = 0;
  Platform::RoutineHost routines_;
};

// The store's own purchase sheet: it names the product and its price and takes the player's Buy
// (true) or Cancel (false); the answer may come frames later.
using TestPurchaseConfirmation =
    std::function<void(const Corvanta::Core::Payments::Transaction&, std::function<void(bool buy)> answer)>;

// With a confirmation set, a purchase of a product the catalogue registered first asks the player in
// the store's sheet: Cancel fails it as cancelled by the user and grants nothing; Buy goes on as
// below. Without one (tests of the purchase flows, headless tools), it goes on at once.
// Confirms or refuses every purchase by itself one second (real time) after it starts: confirmed
// while the outcome is Confirm, priced from the default prices (store id -> USD) or 0; refused with
// code 404 on Refuse. A purchase of a product the catalogue did not register is refused as unknown,
// as a store would. A suspended purchase fails for its buyer and is confirmed kSuspendedSeconds
// later (or at ReleaseSuspended) as a purchase to show apart.
class LMDummyPaymentHandler : public LocalPaymentHandler {
 public:
  static constexpr float kSuspendedSeconds = 10.0f;

  LMDummyPaymentHandler(std::function<TestPurchaseOutcome()> outcome,
                        std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> products,
                        std::map<std::string, float> defaultPrices = {});
  ~LMDummyPaymentHandler() override { Destroy(); }

  bool IsInitialized() const override { return initialized_; }
  bool IsAvailable() const override { return true; }
  Platform::Routine Init() override;
  bool StartTransaction(const Corvanta::Core::Payments::Transaction& transaction) override;
  std::string GetInitializedStoreType() const override { return "yookassa"; }

  bool HasSuspendedCompletedTransactions() const override { return !shownApart_.empty(); }
  std::vector<Corvanta::Core::Payments::Transaction> GetLastSuspendedCompletedTransactions() const override;
  void SolveSuspendedPurchase(const std::string& id) override;
  // Confirms the suspended purchases now.
  void ReleaseSuspended();
  void SetConfirmation(TestPurchaseConfirmation confirmation) { confirmation_ = std::move(confirmation); }

 private:
  Platform::Routine TestPurchase(Corvanta::Core::Payments::Transaction transaction);
  Platform::Routine ReleaseLater();
  void Confirm(Corvanta::Core::Payments::Transaction& transaction);

  std::function<TestPurchaseOutcome()> outcome_;
  TestPurchaseConfirmation confirmation_;
  std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> products_;
  std::map<std::string, float> defaultPrices_;
  bool initialized_ = false;
  std::vector<Corvanta::Core::Payments::Transaction> suspended_;
  std::map<std::string, Corvanta::Core::Payments::Transaction> shownApart_;
};

// Confirms every purchase one frame after it starts.
class DummyPaymentHandler : public LocalPaymentHandler {
 public:
  ~DummyPaymentHandler() override { Destroy(); }
  bool IsInitialized() const override { return initialized_; }
  bool IsAvailable() const override { return initialized_; }
  Platform::Routine Init() override;
  bool StartTransaction(const Corvanta::Core::Payments::Transaction& transaction) override;
  std::string GetInitializedStoreType() const override { return {}; }

 private:
  Platform::Routine Confirm(Corvanta::Core::Payments::Transaction transaction);
  bool initialized_ = false;
};

}  // namespace Tillbrook::Game

#pragma once
// The store payment handler: starts the platform store with the catalogue's products, starts
// purchases, takes the store's purchase reports, has every purchase confirmed by the game server,
// and finishes a purchase with the store only after its rewards are granted and saved.
//
// Concurrency model. Everything runs on the main thread: the store delivers its callbacks inside its
// Update (pumped once a frame by this handler), server replies arrive inside the HTTP client's poll
// (once a frame), routines run on the purchase module. Nothing is locked. What makes several
// purchases at once safe is that nothing is shared between them:
// - a purchase the player starts is held under its store product id until the store reports it (a
//   second purchase of a product whose first is still open is refused with "existing purchase
//   pending", as stores do);
// - from the store's report on, a purchase is keyed by the store's transaction id: the open
//   purchases, the confirmation request (one per transaction, its reply bound to that id), the
//   retries and the suspended purchases;
// - every success and failure is raised with the purchase's own Transaction, which carries the
//   attempt id of the buy that started it (0 for a purchase the store reported on its own), so the
//   purchase module hands each outcome to the caller that started that purchase and to no other.
// The order for money: report -> confirmation -> SuccessEvent (the module grants and saves, in one
// write, the rewards and the mark "granted" under the transaction id) -> the store is told to
// finish. A kill before the write leaves the purchase open with the store, which reports it again
// at the next start; a kill after it finds the mark and only finishes. A purchase already marked
// granted is finished at once, without being confirmed or granted again.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/purchases/CardPaymentExtensions.h"
#include "economy/purchases/PaymentHandler.h"
#include "economy/purchases/Products.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/services/Purchasing.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}
namespace Tillbrook::Game {
class BackendServer;
}

namespace Corvanta::Core::Payments {

class ValidatePurchaseRequest;

class BaseMobilePaymentHandler : public IPaymentHandler, public Platform::Purchasing::IStoreListener {
 public:
  static constexpr int INTERRUPTION_TIME_OUT = 60;   // seconds of the connection countdown
  static constexpr int INITIALIZATION_TIME_OUT = 3;  // seconds before a failed start is tried again

  // The lock's texts during the countdown (the purchase lock of the scene lock module).
  using LockText = std::function<void(const std::string& message, const std::string& warning)>;

  BaseMobilePaymentHandler(std::shared_ptr<IProductsContainer> productsContainer, Tillbrook::Game::BackendServer* backendServer,
                           Corvanta::Analytics::BaseAnalyticsManager* analyticsManager,
                           std::shared_ptr<MarketConfig> marketConfig, Platform::Purchasing::IPurchasingService& store);
  ~BaseMobilePaymentHandler() override;

  void SetLockText(LockText lockText) { lockText_ = std::move(lockText); }
  // The card-payment store, used instead of the platform store for players of the configured
  // attribution campaigns and when the platform store prices in roubles; started only once the
  // player is registered at the game server (its id and session token). Without one, the platform
  // store stays in use.
  void SetCardStore(std::shared_ptr<ICardPaymentStore> store, std::string applicationId, std::string storeUrl);
  // The install attribution's campaign ("" when none).
  void SetConversionCampaign(std::function<std::string()> campaign) { campaign_ = std::move(campaign); }
  bool UsesCardStore() const { return usingCard_; }
  bool WaitsForRegistration() const { return waitingForRegistration_; }

  // IPaymentHandler
  bool IsInitialized() const override { return initialized_; }
  bool IsAvailable() const override { return available_; }
  Platform::Routine Init() override;
  void SetGrantRecord(GrantRecord record) override { isGranted_ = std::move(record); }
  bool StartTransaction(const Transaction& transaction) override;
  bool HasSuspendedCompletedTransactions() const override { return !suspendedCompletedTransactions_.empty(); }
  std::vector<Transaction> GetLastSuspendedCompletedTransactions() const override;
  void SolveSuspendedPurchase(const std::string& id) override;
  std::string GetInitializedStoreType() const override { return currentInitializedStore_; }
  void Destroy() override;

  // IStoreListener
  void OnInitialized(Platform::Purchasing::IStoreController* controller,
                     Platform::Purchasing::IExtensionProvider* extensions) override;
  void OnInitializeFailed(Platform::Purchasing::InitializationFailureReason reason, const std::string& message) override;
  Platform::Purchasing::PurchaseProcessingResult ProcessPurchase(const Platform::Purchasing::Product& purchase) override;
  void OnPurchaseFailed(const Platform::Purchasing::Product& product,
                        Platform::Purchasing::PurchaseFailureReason reason) override;

  // From the server facade.
  void OnConnectionStatus(bool online);

  Platform::Event<> PurchasingInitializeSuccessfulCompleted;
  Platform::Event<> PurchasingInitializeFailed;

  // What the handler holds (tests and the developer panel).
  size_t UncompletedCount() const { return uncompletedTransactions_.size(); }
  size_t WaitingForStoreCount() const { return started_.size(); }

 private:
  void PurchasingInitialize();
  bool CampaignSelectsCardStore() const;
  // Moves to the card store (or waits for the registration first); false when there is none.
  bool SwitchToCardStore();
  void ForcePurchasingInitialize(const Transaction& transaction);
  Platform::Routine InterruptLongInitialization(Transaction transaction, std::shared_ptr<bool> settled);
  Platform::Routine Validate(std::string transactionId);
  Platform::Routine RetryUncompleted();
  Platform::Routine ReinitializeLater();
  Platform::Routine Pump();
  void OnValidateResponse(const std::string& transactionId, const struct ValidatePurchaseResponse& reply);
  void OnValidateFailed(const std::string& transactionId, int64_t code, const std::string& text);
  void Finish(Transaction& transaction);
  void DoFail(Transaction& transaction);
  std::string Localize(const std::string& key) const;

  std::shared_ptr<IProductsContainer> productsContainer_;
  Tillbrook::Game::BackendServer* backendServer_;
  Corvanta::Analytics::BaseAnalyticsManager* analyticsManager_;
  std::shared_ptr<MarketConfig> marketConfig_;
  Platform::Purchasing::IPurchasingService& store_;
  Platform::Purchasing::IStoreController* storeController_ = nullptr;
  Platform::Purchasing::ConfigurationBuilder builder_;
  GrantRecord isGranted_;
  LockText lockText_;
  std::shared_ptr<ICardPaymentStore> cardStore_;
  std::string cardApplicationId_;
  std::string cardStoreUrl_;
  std::function<std::string()> campaign_;
  bool usingCard_ = false;
  bool waitingForRegistration_ = false;
  Platform::Subscription authSubscription_;

  std::map<std::string, Transaction> started_;                                  // store id -> started, not reported
  std::map<std::string, Transaction> uncompletedTransactions_;                  // transaction id -> reported, not finished
  std::map<std::string, Transaction> suspendedTransactions_;                    // transaction id -> reported on its own
  std::map<std::string, Transaction> suspendedCompletedTransactions_;           // transaction id -> confirmed, not shown
  std::map<std::string, std::shared_ptr<ValidatePurchaseRequest>> validating_;  // transaction id -> request in flight
  int failedInitializationNumber_ = 0;
  std::string currentInitializedStore_;
  bool awaitPurchasingInitialization_ = false;
  bool initialized_ = false;
  bool available_ = false;
  bool destroyed_ = false;
  Platform::RoutineHandle initializationOfPurchasingSystem_;
  Platform::RoutineHandle tryToValidate_;
  Platform::RoutineHandle pump_;
  std::vector<Platform::RoutineHandle> countdowns_;
  Platform::Subscription connectionSubscription_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Last, so that its routines stop first when the handler goes.
  Platform::RoutineHost routines_;
};

}  // namespace Corvanta::Core::Payments

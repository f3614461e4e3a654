#pragma once
// An in-process store for builds and tests without a platform store. It sells the products of its
// table, charges at once, and keeps every charged purchase open in a journal file until the game
// consumes it, so that a store started again (after a restart of the game) reports the open
// purchases again, as platform stores do.
//
// Faults on demand: the start succeeds, fails or never answers; a purchase is delivered, fails with
// a store reason, or is suspended (charged, reported only after a restart or ReleaseSuspended);
// deliveries can be held and then released together (two purchases reported in one frame).
//
// Receipts are JSON {"productId","transactionId","signature"}, the signature being the Base64
// HMAC-SHA256 of "productId|transactionId" under the store's receipt key, so that a server stand-in
// can check them (VerifyReceipt). The journal is written whole and crash-safe at each change.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/Purchasing.h"

namespace Platform::Purchasing {

class FakeStore : public IPurchasingService, public IStoreController, public IExtensionProvider {
 public:
  struct Options {
    std::filesystem::path journal;  // empty: the open purchases live in memory only
    std::string receiptKey;         // signs the receipts
    bool googlePlay = true;         // whether the store offers the Google Play extension
  };
  enum class InitOutcome { Succeed, Fail, NeverAnswer };
  enum class PurchaseOutcome { Deliver, Fail, Suspend };

  struct OpenPurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    bool suspended = false;  // not reported in this run yet
  };

  explicit FakeStore(Options options);

  void SetProducts(std::vector<Product> products) { products_ = std::move(products); }
  // Where the store takes its table from at each start, given the ids the game registers (a store
  // of this build sells what the game's catalogue configures, at the configured prices).
  using ProductSource = std::function<std::vector<Product>(const std::vector<std::string>& registered)>;
  void SetProductSource(ProductSource source) { productSource_ = std::move(source); }
  void SetInitOutcome(InitOutcome outcome,
                      InitializationFailureReason reason = InitializationFailureReason::PurchasingUnavailable) {
    initOutcome_ = outcome;
    initFailure_ = reason;
  }
  // The outcome of the next purchases of that product (Deliver when never set).
  void SetPurchaseOutcome(const std::string& productId, PurchaseOutcome outcome,
                          PurchaseFailureReason reason = PurchaseFailureReason::Unknown);
  // While held, purchase reports wait; the release delivers all of them in the next Update.
  void HoldDeliveries(bool hold) { hold_ = hold; }
  // Reports the suspended purchases now.
  void ReleaseSuspended();

  // What the journal holds: charged and not consumed.
  std::vector<OpenPurchase> OpenPurchases() const { return open_; }
  // Purchases consumed by the game, in this run and earlier ones.
  int ConsumedCount(const std::string& productId) const;
  int ChargedCount() const { return charged_; }

  static std::string MakeReceipt(const std::string& key, const std::string& productId, const std::string& transactionId);
  static bool VerifyReceipt(const std::string& key, const std::string& receipt, const std::string& productId,
                            const std::string& transactionId);

  // IPurchasingService
  void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) override;
  void Detach(IStoreListener* listener) override;
  void Update() override;
  // IStoreController
  const Product* FindProduct(const std::string& id) const override;
  std::vector<Product> AllProducts() const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) override;
  // IExtensionProvider
  bool HasGooglePlayExtension() const override { return options_.googlePlay; }

 private:
  void Load();
  void Persist();
  void Report(const OpenPurchase& purchase);

  Options options_;
  std::vector<Product> products_;
  ProductSource productSource_;
  std::vector<std::string> registered_;
  InitOutcome initOutcome_ = InitOutcome::Succeed;
  InitializationFailureReason initFailure_ = InitializationFailureReason::PurchasingUnavailable;
  std::map<std::string, std::pair<PurchaseOutcome, PurchaseFailureReason>> outcomes_;
  std::vector<OpenPurchase> open_;
  std::map<std::string, int> consumed_;
  int charged_ = 0;
  bool hold_ = false;
  bool ready_ = false;
  IStoreListener* listener_ = nullptr;
  std::deque<std::function<void()>> due_;
  Product reported_;  // the purchase being reported, alive during the callback
};

}  // namespace Platform::Purchasing

#pragma once
// The platform stores' in-app purchase service, as far as the game uses it: initialize with a
// listener and a builder of consumable products; a product collection (find by id, availability,
// localized price, ISO currency, title, description, receipt, transaction id); start a purchase;
// finish (consume) a pending purchase; and the listener's callbacks.
//
// Every callback arrives on the main thread, inside Update(), which the owner calls once a frame;
// never inside the call that caused it. A purchase the store reported stays open with the store
// until ConfirmPendingPurchase: a store that is restarted before that reports it again.
#include <string>
#include <vector>

namespace Platform::Purchasing {

enum class ProductType { Consumable = 0 };

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// Numbered as the game's failure texts count them.
enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};
// The reason's name as the store spells it ("UserCancelled"); "Unknown" for a value outside the list.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);
const char* InitializationFailureReasonName(InitializationFailureReason reason);

struct ProductMetadata {
  double localizedPrice = 0;
  std::string isoCurrencyCode;
  std::string localizedTitle;
  std::string localizedDescription;
};

struct Product {
  std::string storeSpecificId;
  bool availableToPurchase = false;
  ProductMetadata metadata;
  // Of the purchase being reported; empty otherwise.
  std::string receipt;
  std::string transactionID;
};

class ConfigurationBuilder {
 public:
  void AddProduct(const std::string& id, ProductType type);
  const std::vector<std::string>& Products() const { return products_; }

 private:
  std::vector<std::string> products_;
};

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  // The product with that store id, or null.
  virtual const Product* FindProduct(const std::string& id) const = 0;
  virtual std::vector<Product> AllProducts() const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Consumes the purchase of that transaction: the store never reports it again.
  virtual void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) = 0;
};

class IExtensionProvider {
 public:
  virtual ~IExtensionProvider() = default;
  // Whether the store is Google Play (false: the store has no such extension).
  virtual bool HasGooglePlayExtension() const = 0;
};

enum class PurchaseProcessingResult { Complete, Pending };

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  // `purchase` carries the receipt and the transaction id of this purchase.
  virtual PurchaseProcessingResult ProcessPurchase(const Product& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class IPurchasingService {
 public:
  virtual ~IPurchasingService() = default;
  // Starts (or restarts) the store with the builder's products; the listener hears the outcome and
  // then every purchase still open with the store.
  virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) = 0;
  // Forgets the listener: nothing more is called on it.
  virtual void Detach(IStoreListener* listener) = 0;
  // Delivers what is due, on the caller's thread.
  virtual void Update() = 0;
};

}  // namespace Platform::Purchasing

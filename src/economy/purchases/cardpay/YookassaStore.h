#pragma once
// The card-payment store: the maker's card-payment API made to look like one more store to the
// store payment handler. It lists the API's products (priced in roubles), runs a purchase through
// the payment page (the e-mail, the provider's page in the web view, the return), hands the receipt
// to the handler, which has it confirmed by the game server, and confirms the payment at the API once
// the game has granted and saved it.
//
// Money safety. A payment that went through but was not confirmed at the API comes back in the next
// product list and is reported again; the handler finishes a purchase already granted without
// granting it again. A confirmation the API did not take is retried in the run (after 2, 4, 8 and
// 16 s) and, failing that, at the next start through the product list.
//
// Callbacks to the listener arrive inside Update() (the handler's pump, once a frame), never inside
// the call that caused them.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/purchases/CardPaymentExtensions.h"
#include "economy/purchases/cardpay/YookassaApi.h"
#include "economy/purchases/cardpay/YookassaBrowserGui.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::Payments {

class YookassaStore : public ICardPaymentStore,
                      public Platform::Purchasing::IStoreController,
                      public Platform::Purchasing::IExtensionProvider {
 public:
  static constexpr const char* kStoreName = "yookassa";
  // Seconds before each further attempt to confirm a payment at the API.
  static constexpr double kConfirmRetryDelays[] = {2, 4, 8, 16};

  // Makes the payment page (the application wires the one built from its template).
  using PageFactory = std::function<YookassaBrowserGui*()>;
  using Clock = std::function<double()>;  // seconds, monotonic

  explicit YookassaStore(std::string defaultApplicationId);
  ~YookassaStore() override;

  void SetPageFactory(PageFactory factory) { pageFactory_ = std::move(factory); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Hosts the payment page may be opened on besides the API's own (the payment provider's).
  void SetAllowedHosts(std::vector<std::string> hosts) { allowedHosts_ = std::move(hosts); }
  std::vector<std::string> AllowedHosts() const;
  std::weak_ptr<bool> Alive() const { return alive_; }

  // IYookassaExtensions
  void Setup(const std::string& playerId, const std::string& token, YookassaEmailProvider emailProvider,
             const std::string& applicationId, const std::string& storeUrl) override;
  bool ProductReceived() const override { return productsRequested_; }

  // IPurchasingService: the builder's products are not used (the API lists its own).
  void Initialize(Platform::Purchasing::IStoreListener* listener,
                  const Platform::Purchasing::ConfigurationBuilder& builder) override;
  void Detach(Platform::Purchasing::IStoreListener* listener) override;
  void Update() override;

  // IStoreController
  const Platform::Purchasing::Product* FindProduct(const std::string& id) const override;
  std::vector<Platform::Purchasing::Product> AllProducts() const override { return products_; }
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) override;
  // IExtensionProvider: not Google Play.
  bool HasGooglePlayExtension() const override { return false; }

  // Used by the payment page.
  void ContinuePaymentWithEmail(YookassaEmailResult result, const std::string& email);
  void ShowPurchasingGui(const std::optional<std::string>& playerEmail);
  void CompleteCurrentPurchase(const std::string& receipt, const std::string& transactionId);
  void FailCurrentPurchase(Platform::Purchasing::PurchaseFailureReason reason, const std::string& message);
  static bool ValidateEmail(const std::string& email) { return email.find('@') != std::string::npos; }
  // Sends an API request; the answer arrives in Update().
  Platform::HttpRequestHandle Send(Platform::HttpRequest request, Platform::HttpClient::Callback onDone);

  const std::string& storeUrl() const { return storeUrl_; }
  const std::string& playerId() const { return playerId_; }
  const std::string& token() const { return token_; }
  const std::string& applicationId() const { return applicationId_; }
  const std::optional<Platform::Purchasing::Product>& currentPurchasing() const { return currentPurchasing_; }
  YookassaBrowserGui* gui() const { return gui_.get(); }
  // Confirmations not yet taken by the API.
  size_t PendingConfirmations() const { return confirming_.size(); }

 private:
  void DoCallStoreInitialization();
  void SendConfirm(const std::string& transactionId);
  double Now() const;

  struct Confirming {
    size_t attempts = 0;
    double nextAt = 0;
    bool inFlight = false;
  };

  std::string defaultApplicationId_;
  std::string applicationId_;
  std::string storeUrl_;
  std::string playerId_;
  std::string token_;
  YookassaEmailProvider emailProvider_;
  Platform::Purchasing::IStoreListener* listener_ = nullptr;
  bool productsRequested_ = false;
  std::vector<Platform::Purchasing::Product> products_;
  std::optional<Platform::Purchasing::Product> currentPurchasing_;
  std::map<std::string, Confirming> confirming_;  // transaction id -> its confirmation
  std::deque<std::function<void()>> due_;
  PageFactory pageFactory_;
  std::vector<std::string> allowedHosts_;
  Platform::Handle<YookassaBrowserGui> gui_;
  Clock clock_;
  Platform::HttpRequestHandle productRequest_;
  std::unique_ptr<Platform::HttpClient> http_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Corvanta::Core::Payments

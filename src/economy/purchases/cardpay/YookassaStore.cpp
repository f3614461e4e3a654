/*
 * Presents the card-payment API as a store: Setup supplies the player and the address, Initialize
 * the listener, and the product list is asked for once both are there. A purchase occupies
 * currentPurchasing_ from InitiatePurchase until CompleteCurrentPurchase or FailCurrentPurchase
 * empties it, with the payment page working in between. A payment passed to ConfirmPendingPurchase
 * stays in confirming_ until the API takes it or the attempts run out. Update has to be called
 * regularly: it polls the HTTP client, runs the queued failures and sends the confirmations that
 * are due.
 */
#include "economy/purchases/cardpay/YookassaStore.h"

#include "economy/purchases/LogMask.h"
#include "economy/purchases/cardpay/YookassaBrowserGui.h"
#include "economy/purchases/cardpay/YookassaPurchasingModule.h"
#include "platform/engine/Log.h"

namespace Corvanta::Core::Payments {
namespace {
constexpr const char* kArea = "Yookassa";
using namespace Platform::Purchasing;

// A path segment escaped as a URL component (RFC 3986 unreserved characters stay).
std::string EscapeComponent(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned: a negative char would give a negative index into hex below. A
  // slash (0x2F) becomes "%2F", so an id containing one still fills a single path segment.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

YookassaStore::YookassaStore(std::string defaultApplicationId)
    : defaultApplicationId_(std::move(defaultApplicationId)),
      applicationId_(defaultApplicationId_),
      http_(std::make_unique<Platform::HttpClient>()) {}

// Members go in reverse order of declaration, so alive_ goes before http_. Callbacks hold a weak
// pointer to alive_ and test it before they touch the store.
YookassaStore::~YookassaStore() = default;

double YookassaStore::Now() const {
  if (clock_) return clock_();
  // The steady clock doesn't follow changes of the system time, so these can't shorten or stretch
  // the retry delays.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void YookassaStore::Setup(const std::string& playerId, const std::string& token, YookassaEmailProvider emailProvider,
                          const std::string& applicationId, const std::string& storeUrl) {
  const std::string application = applicationId.empty() ? defaultApplicationId_ : applicationId;
  Platform::Log::Info(kArea, "Yookassa setup with parameters: playerId: " + playerId + " applicationId: " + application +
                                 " storeUrl: " + storeUrl);
  // Compared before the fields are overwritten. A new e-mail provider alone is stored but doesn't
  // count as a change, since the product request doesn't depend on it.
  const bool changed = playerId != playerId_ || storeUrl != storeUrl_ || application != applicationId_ || token != token_;
  playerId_ = playerId;
  token_ = token;
  emailProvider_ = std::move(emailProvider);
  applicationId_ = application;
  storeUrl_ = storeUrl;
  // Before Initialize the values are only stored. After it, a changed player, token, application
  // or address asks for the list again; this is also how a store initialized without a player gets
  // its products.
  if (changed && productsRequested_) DoCallStoreInitialization();
}

void YookassaStore::Initialize(IStoreListener* listener, const ConfigurationBuilder&) {
  listener_ = listener;
  productsRequested_ = true;
  DoCallStoreInitialization();
}

void YookassaStore::Detach(IStoreListener* listener) {
  // Only the listener now registered can detach itself; a late call from an earlier one leaves its
  // successor in place.
  if (listener_ == listener) listener_ = nullptr;
}

void YookassaStore::DoCallStoreInitialization() {
  // Only a registered player asks: the API answers with that player's open payments, receipts
  // included, so a request without the player's id and token is never sent.
  if (playerId_.empty() || token_.empty()) {
    Platform::Log::Info(kArea, "Yookassa: no registered player yet; the product list waits for the registration");
    return;
  }
  // At most one product request counts at a time: the previous one is cancelled before its handle
  // is replaced, because it may have been made for another player or address.
  productRequest_.Cancel();
  std::weak_ptr<bool> alive = alive_;
  productRequest_ = Send(
      YookassaWebRequestFactory::CreateRequest(
          storeUrl_, "Products/products/" + EscapeComponent(applicationId_) + "/player/" + EscapeComponent(playerId_), token_),
      [this, alive](const Platform::HttpResponse& response) {
        if (alive.expired()) return;
        std::optional<YookassaGetProductsResponse> answer;
        YookassaFailure failure;
        if (!YookassaWebRequestFactory::ParseResponse(response, answer, failure)) {
          Platform::Log::Warning(kArea, "Yookassa: Loading product list failed: " + failure.message);
          if (listener_) listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, failure.message);
          return;
        }
        if (answer->products.empty()) {
          if (listener_) listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no products");
          return;
        }
        const bool english = YookassaPurchasingModule::Localization::locale() == YookassaLocale::English;
        // The list is rebuilt whole, which invalidates pointers handed out by FindProduct. It is
        // filled before OnInitialized, so the listener can look products up from inside that call.
        products_.clear();
        for (const auto& info : answer->products) {
          Product p;
          p.storeSpecificId = info.productId;
          p.availableToPurchase = true;
          p.metadata.localizedPrice = static_cast<double>(info.ruPrice);
          p.metadata.isoCurrencyCode = "RUB";
          p.metadata.localizedTitle = english ? info.enDescription : info.ruDescription;
          p.metadata.localizedDescription = p.metadata.localizedTitle;
          products_.push_back(std::move(p));
        }
        if (!listener_) return;
        listener_->OnInitialized(this, this);
        // Payments made while the game was closed, or not confirmed yet: delivered like fresh ones.
        for (const auto& payment : answer->payments) {
          Platform::Log::Info(kArea, "Yookassa: Restoring payment for " + payment.productId);
          // A payment lacking its product, receipt or transaction id can't be processed and is
          // passed over. The listener is tested for each payment, because ProcessPurchase may lead
          // to Detach.
          if (payment.productId.empty() || payment.receipt.empty() || payment.transactionId.empty() || !listener_) continue;
          Product p;
          // A paid product that is no longer listed is still delivered, with its id, receipt and
          // transaction id but without price or title.
          if (const Product* known = FindProduct(payment.productId)) p = *known;
          p.storeSpecificId = payment.productId;
          p.receipt = payment.receipt;
          p.transactionID = payment.transactionId;
          listener_->ProcessPurchase(p);
        }
      });
}

const Product* YookassaStore::FindProduct(const std::string& id) const {
  for (const auto& p : products_)
    if (p.storeSpecificId == id) return &p;
  return nullptr;
}

// An id that isn't in the list doesn't stop the purchase; it goes on with a product that carries
// only that id.
void YookassaStore::InitiatePurchase(const std::string& id) {
  Product product;
  if (const Product* known = FindProduct(id)) {
    product = *known;
  } else {
    product.storeSpecificId = id;
  }
  if (currentPurchasing_) {
    Platform::Log::Warning(kArea, "Yookassa: Another product purchase is in progress");
    // Queued for the next Update, so the caller isn't called back from inside its own call. The
    // purchase already running is left untouched.
    due_.push_back([this, product] {
      if (listener_) listener_->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
    });
    return;
  }
  // Taken before the e-mail is asked for, so a second purchase started while the provider is still
  // waiting is refused as well.
  currentPurchasing_ = product;
  if (!emailProvider_) {
    ShowPurchasingGui(std::nullopt);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  emailProvider_([this, alive](YookassaEmailResult result, const std::string& email) {
    if (!alive.expired()) ContinuePaymentWithEmail(result, email);
  });
}

// Success passes the e-mail on to the page, CancelPayment ends the purchase as cancelled by the
// user, and the third result opens the page without an e-mail.
void YookassaStore::ContinuePaymentWithEmail(YookassaEmailResult result, const std::string& email) {
  switch (result) {
    case YookassaEmailResult::Success: ShowPurchasingGui(email); break;
    case YookassaEmailResult::CancelPayment:
      FailCurrentPurchase(PurchaseFailureReason::UserCancelled, "Email is mandatory for purchase");
      break;
    case YookassaEmailResult::ContinueAndAskForEmailLater: ShowPurchasingGui(std::nullopt); break;
  }
}

void YookassaStore::ShowPurchasingGui(const std::optional<std::string>& playerEmail) {
  // The page is made at first need and reused while its handle is valid; once the page is gone,
  // the next purchase asks the factory for another.
  if (!gui_.get() && pageFactory_)
    if (YookassaBrowserGui* page = pageFactory_()) gui_ = Platform::SceneObject::HandleOf(page);
  YookassaBrowserGui* page = gui_.get();
  if (!page) {
    // Nowhere to pay: the purchase fails rather than waiting for ever.
    Platform::Log::Error(kArea, "Yookassa: the payment page could not be made");
    // Capturing this without the alive check is enough here, as due_ belongs to the store and is
    // run only by its Update.
    due_.push_back([this] { FailCurrentPurchase(PurchaseFailureReason::PurchasingUnavailable, "No payment page"); });
    return;
  }
  page->ShowPurchasingGui(playerEmail, this);
}

void YookassaStore::CompleteCurrentPurchase(const std::string& receipt, const std::string& transactionId) {
  // Without a current purchase the call does nothing, so a second completion of the same purchase
  // isn't delivered twice.
  if (!currentPurchasing_) return;
  Product p = *currentPurchasing_;
  // Cleared before the listener is called, so the listener may start the next purchase from its
  // callback without being told that one is in progress.
  currentPurchasing_.reset();
  p.receipt = receipt;
  p.transactionID = transactionId;
  if (listener_) listener_->ProcessPurchase(p);
}

void YookassaStore::FailCurrentPurchase(PurchaseFailureReason reason, const std::string& message) {
  Platform::Log::Info(kArea, std::string("Yookassa: Purchase failed: ") + PurchaseFailureReasonName(reason) + " - " + message);
  if (!currentPurchasing_) return;
  Product p = *currentPurchasing_;
  currentPurchasing_.reset();
  if (listener_) listener_->OnPurchaseFailed(p, reason);
}

void YookassaStore::ConfirmPendingPurchase(const std::string&, const std::string& transactionId) {
  if (transactionId.empty()) return;
  auto& c = confirming_[transactionId];
  // A repeated call while a request is under way sends nothing more. During the wait between
  // attempts it sends at once, and the attempts already made still count.
  if (c.inFlight) return;
  c.nextAt = Now();
  SendConfirm(transactionId);
}

void YookassaStore::SendConfirm(const std::string& transactionId) {
  auto& c = confirming_[transactionId];
  c.inFlight = true;
  ++c.attempts;
  std::weak_ptr<bool> alive = alive_;
  Send(YookassaWebRequestFactory::CreateRequest(storeUrl_, "Payment/confirm",
                                                ToBody(YookassaPaymentConfirmRequest{transactionId}), token_),
       [this, alive, transactionId](const Platform::HttpResponse& response) {
         if (alive.expired()) return;
         // Looked up afresh by id, since the entry may have been removed while the request was
         // under way.
         auto it = confirming_.find(transactionId);
         if (it == confirming_.end()) return;
         std::optional<YookassaPaymentConfirmResponse> answer;
         YookassaFailure failure;
         if (YookassaWebRequestFactory::ParseResponse(response, answer, failure)) {
           confirming_.erase(it);
           return;
         }
         it->second.inFlight = false;
         const size_t retries = std::size(kConfirmRetryDelays);
         // The first send plus one per delay makes five attempts: with four delays, the fifth
         // failure has attempts at 5, which is above 4, and the entry is dropped.
         if (it->second.attempts > retries) {
           // The API still lists the payment as open: the next start reports it again, and the game,
           // which has granted it already, only confirms it.
           Platform::Log::Warning(
               kArea, "Yookassa: the payment " + transactionId + " is not confirmed; it is confirmed at the next start");
           confirming_.erase(it);
           return;
         }
         // The attempts are counted from 1 and the delays from 0: the first failure waits
         // kConfirmRetryDelays[0], 2 s, the fourth kConfirmRetryDelays[3], 16 s. The wait starts
         // when the failure arrives, not when the request was sent.
         it->second.nextAt = Now() + kConfirmRetryDelays[it->second.attempts - 1];
         Platform::Log::Warning(
             kArea, "Yookassa: confirming the payment " + transactionId + " failed (" + failure.message + "); it is tried again");
       });
}

std::vector<std::string> YookassaStore::AllowedHosts() const {
  std::vector<std::string> hosts = allowedHosts_;
  // The API's own host is derived from the current address at each call, so it follows Setup. An
  // address that names no host adds nothing.
  if (const std::string api = YookassaBrowserGui::HostOf(storeUrl_); !api.empty()) hosts.push_back(api);
  return hosts;
}

Platform::HttpRequestHandle YookassaStore::Send(Platform::HttpRequest request, Platform::HttpClient::Callback onDone) {
  return http_->Send(std::move(request), std::move(onDone));
}

void YookassaStore::Update() {
  http_->Poll();
  // The queue is moved out before it is run: a call that queues another one doesn't disturb this
  // loop, and the new one waits for the next Update.
  auto due = std::move(due_);
  due_.clear();
  for (auto& f : due) f();
  const double now = Now();
  // The ids are copied out first, so sending doesn't work on the map while it is being walked.
  std::vector<std::string> ready;
  for (const auto& [id, c] : confirming_)
    if (!c.inFlight && now >= c.nextAt) ready.push_back(id);
  for (const auto& id : ready) SendConfirm(id);
}

}  // namespace Corvanta::Core::Payments

/*
 * Runs two linked flows, the start of a store and the life of each purchase. The start goes from
 * PurchasingInitialize to OnInitialized or OnInitializeFailed, which tries again after a pause,
 * and it may swap the platform store for the card store on the way. A bought product goes through
 * StartTransaction, ProcessPurchase, Validate, OnValidateResponse and Finish, moving from started_
 * to uncompletedTransactions_. Only Finish removes it from there, so a failure after the store's
 * report leaves it for RetryUncompleted. Init comes first, because it fills the builder and starts
 * the pump; Destroy ends both flows for good.
 */
#include "economy/purchases/BaseMobilePaymentHandler.h"

#include <cctype>
#include <cstdio>

#include "core/StringUtils.h"
#include "economy/purchases/LogMask.h"
#include "economy/purchases/ValidatePurchaseRequest.h"
#include "platform/engine/Log.h"
#include "server/BackendServer.h"
#include "services/BaseAnalyticsManager.h"

namespace Corvanta::Core::Payments {
namespace {
constexpr const char* kArea = "Payments";
using namespace Platform::Purchasing;

// One purchase waiting for the store to start: settled once it went on or failed.
struct Waiting {
  // Shared by the success handler, the failure handler and the countdown: whichever sets it first
  // decides the outcome, and the others then do nothing.
  bool settled = false;
  // Both ids are kept so that whichever handler runs can remove the pair.
  Platform::HandlerId onSuccess = 0;
  Platform::HandlerId onFailure = 0;
};
}  // namespace

BaseMobilePaymentHandler::BaseMobilePaymentHandler(std::shared_ptr<IProductsContainer> productsContainer,
                                                   Tillbrook::Game::BackendServer* backendServer,
                                                   Corvanta::Analytics::BaseAnalyticsManager* analyticsManager,
                                                   std::shared_ptr<MarketConfig> marketConfig, IPurchasingService& store)
    : productsContainer_(productsContainer ? std::move(productsContainer) : std::make_shared<DummyProductContainer>()),
      backendServer_(backendServer),
      analyticsManager_(analyticsManager),
      marketConfig_(marketConfig ? std::move(marketConfig) : std::make_shared<MarketConfig>()),
      store_(store) {}

BaseMobilePaymentHandler::~BaseMobilePaymentHandler() { Destroy(); }

// Without a localizer the key itself becomes the text, so callers get something to show in either
// case.
std::string BaseMobilePaymentHandler::Localize(const std::string& key) const {
  return Corvanta::Core::Utils::CStringUtils::HasLocalizer() ? Corvanta::Core::Utils::CStringUtils::Localize(key) : key;
}

Platform::Routine BaseMobilePaymentHandler::Init() {
  Platform::Log::Info(kArea, "#: Incymo BaseMobilePaymentHandler init");
  builder_ = ConfigurationBuilder();
  productsContainer_->FillBuilderProducts(builder_);
  if (backendServer_) {
    std::weak_ptr<bool> alive = alive_;
    // The weak pointer expires in Destroy, which turns a late notification into a no-op instead of
    // a call into a handler that is gone.
    connectionSubscription_ = backendServer_->ConnectionStatus.Subscribe([this, alive](bool online) {
      if (!alive.expired()) OnConnectionStatus(online);
    });
  }
  pump_ = routines_.Start(Pump(), "PurchasingPump");
  PurchasingInitialize();
  // Says only that Init has run. Whether a purchase can start is told by available_, which is set
  // in OnInitialized.
  initialized_ = true;
  co_await Platform::NextFrame{};
}

Platform::Routine BaseMobilePaymentHandler::Pump() {
  while (!destroyed_) {
    store_.Update();
    // The platform store's Update can run callbacks that end in Destroy, so the flag is read again
    // before the card store is touched.
    if (cardStore_ && !destroyed_) cardStore_->Update();
    co_await Platform::NextFrame{};
  }
}

void BaseMobilePaymentHandler::SetCardStore(std::shared_ptr<ICardPaymentStore> store, std::string applicationId,
                                            std::string storeUrl) {
  cardStore_ = std::move(store);
  cardApplicationId_ = std::move(applicationId);
  cardStoreUrl_ = std::move(storeUrl);
}

bool BaseMobilePaymentHandler::CampaignSelectsCardStore() const {
  const std::string campaign = campaign_ ? campaign_() : std::string();
  if (campaign.empty() || campaign == "None") return false;
  std::string lower = campaign;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for non-ASCII text.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only the campaign was lowered, so keys have to be configured in lower case. A key "card" is
  // found in the campaign "Spring_CARD_2", which is searched as "spring_card_2". Empty keys are
  // skipped, as they would match every campaign.
  for (const auto& key : marketConfig_->YookassaCampaignKeys)
    if (!key.empty() && lower.find(key) != std::string::npos) return true;
  return false;
}

// True means that the platform store must no longer be started, even if the card store is itself
// still waiting for the registration. Callers return at once on true and leave the rest to the
// card store's own callbacks.
bool BaseMobilePaymentHandler::SwitchToCardStore() {
  if (!cardStore_) {
    Platform::Log::Warning(kArea, "The card-payment store is not part of this build; the platform store stays");
    return false;
  }
  if (!backendServer_ || !backendServer_->IsRegistered()) {
    // The card-payment API answers a player with that player's open payments: it is asked only for
    // a registered player, never under a shared stand-in id.
    if (!waitingForRegistration_) {
      // The flag also makes repeated calls harmless: a second call before the registration neither
      // logs nor subscribes again.
      Platform::Log::Info(kArea, "The card-payment store waits for the player's registration");
      waitingForRegistration_ = true;
      if (backendServer_) {
        std::weak_ptr<bool> alive = alive_;
        authSubscription_ = backendServer_->AuthEvent.Subscribe([this, alive] {
          if (alive.expired() || !waitingForRegistration_ || !backendServer_->IsRegistered()) return;
          waitingForRegistration_ = false;
          authSubscription_.Reset();
          SwitchToCardStore();
        });
      }
    }
    if (!usingCard_) {
      store_.Detach(this);
      usingCard_ = true;
      // The controller came from the platform store, which has just been detached, so it is
      // dropped. With available_ false, a purchase started meanwhile goes to
      // ForcePurchasingInitialize instead of a store that no longer reports here.
      storeController_ = nullptr;
      available_ = false;
    }
    return true;
  }
  if (!usingCard_) {
    store_.Detach(this);
    usingCard_ = true;
    storeController_ = nullptr;
    available_ = false;
  }
  // Setup precedes Initialize because it supplies the player's id and token. Both are read at this
  // moment, after the registration check above, and not when the handler is built.
  cardStore_->Setup(backendServer_->UserId(), backendServer_->AuthToken(), nullptr, cardApplicationId_, cardStoreUrl_);
  awaitPurchasingInitialization_ = true;
  cardStore_->Initialize(this, ConfigurationBuilder());
  return true;
}

void BaseMobilePaymentHandler::PurchasingInitialize() {
  if (destroyed_) return;
  if (failedInitializationNumber_ == 0) Platform::Log::Warning(kArea, "Payments initialization has started");
  if (usingCard_) {
    // The start resumes from the AuthEvent subscription, so retries and connection changes have
    // nothing to do here until then.
    if (waitingForRegistration_) return;
    awaitPurchasingInitialization_ = true;
    cardStore_->Initialize(this, ConfigurationBuilder());
    return;
  }
  // The campaign is looked up on each start while the platform store is in use, so an attribution
  // that arrives late still counts at the next attempt. If there is no card store, the switch
  // returns false and the platform store starts below.
  if (CampaignSelectsCardStore() && SwitchToCardStore()) return;
  awaitPurchasingInitialization_ = true;
  store_.Initialize(this, builder_);
}

void BaseMobilePaymentHandler::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
  if (destroyed_) return;
  const bool googlePlay = extensions && extensions->HasGooglePlayExtension();
  std::string currency;
  if (controller) {
    auto products = controller->AllProducts();
    // The first product's currency stands for the whole store. With no products it stays empty,
    // and the rouble switch below does not happen.
    if (!products.empty()) currency = products.front().metadata.isoCurrencyCode;
  }
  // A platform store that prices in roubles hands over to the card-payment store, which reports
  // again once it is ready.
  if (!usingCard_ && googlePlay && currency == "RUB" && cardStore_ && SwitchToCardStore()) return;
  currentInitializedStore_ = googlePlay && !usingCard_ ? "googleplay" : "yookassa";
  if (currentInitializedStore_ == "yookassa") currency = "RUB";
  if (analyticsManager_) {
    Corvanta::Analytics::HACustomEvent e("activatedStore");
    e.AddParams("name", currentInitializedStore_);
    e.AddParams("currency", currency);
    analyticsManager_->Send(e);
  }
  // Cancels a retry still pending from an earlier failure, which has no more work to do.
  initializationOfPurchasingSystem_.Stop();
  awaitPurchasingInitialization_ = false;
  std::string completed = std::string("Payments initialization has completed: ") + (controller ? "True" : "False");
  if (failedInitializationNumber_ > 1) completed += " number of fails " + std::to_string(failedInitializationNumber_);
  Platform::Log::Warning(kArea, completed);
  // The controller and available_ must be set before the events are raised. The success handlers
  // of ForcePurchasingInitialize call StartTransaction straight away, and with available_ still
  // false it would queue the purchase again instead of starting it.
  storeController_ = controller;
  if (controller) productsContainer_->UpdateProducts(*controller);
  available_ = true;
  ProductsUpdatedEvent.Invoke();
  PurchasingInitializeSuccessfulCompleted.Invoke();
  Platform::Log::Info(kArea, "#: Incymo BaseMobilePaymentHandler init completed");
}

void BaseMobilePaymentHandler::OnInitializeFailed(InitializationFailureReason reason, const std::string& message) {
  if (destroyed_) return;
  Platform::Log::Info(
      kArea, std::string("#: Incymo BaseMobilePaymentHandler OnInitializeFailed ") + InitializationFailureReasonName(reason));
  if (failedInitializationNumber_ == 0)
    Platform::Log::Warning(
        kArea, std::string("Payments initialization fail: ") + InitializationFailureReasonName(reason) + " " + message);
  // The count is never set back, so only the first failed start in the handler's life is logged as
  // a warning above.
  ++failedInitializationNumber_;
  awaitPurchasingInitialization_ = false;
  available_ = false;
  // Fails every purchase waiting in ForcePurchasingInitialize now, without letting its countdown
  // run out. The retry below serves later purchases.
  PurchasingInitializeFailed.Invoke();
  initializationOfPurchasingSystem_.Stop();
  initializationOfPurchasingSystem_ = routines_.Start(ReinitializeLater(), "PurchasingReinitialization");
}

Platform::Routine BaseMobilePaymentHandler::ReinitializeLater() {
  co_await Platform::RealSeconds{static_cast<float>(INITIALIZATION_TIME_OUT)};
  // The state may have changed during the pause: a new purchase or a restored connection can have
  // begun another start, and a second one must not run beside it.
  if (!available_ && !awaitPurchasingInitialization_) PurchasingInitialize();
}

// False does not always mean failure. While no store is available the purchase is parked and may
// still start later, so its outcome has to be taken from the events, not from this result.
bool BaseMobilePaymentHandler::StartTransaction(const Transaction& transaction) {
  if (destroyed_) return false;
  Transaction t = transaction;
  if (!available_) {
    ForcePurchasingInitialize(t);
    return false;
  }
  // A product counts as open both before the store's report (started_) and after it
  // (uncompletedTransactions_). A purchase whose confirmation failed therefore blocks a new one of
  // the same product until it is finished.
  bool open = started_.count(t.productStoreId) != 0;
  for (const auto& [id, u] : uncompletedTransactions_) open = open || u.productStoreId == t.productStoreId;
  if (open) {
    TransactionStatusHandler::HandleFail(t, PurchaseFailureReason::ExistingPurchasePending);
    DoFail(t);
    return false;
  }
  const Product* product = storeController_ ? storeController_->FindProduct(t.productStoreId) : nullptr;
  if (!product || !product->availableToPurchase) {
    TransactionStatusHandler::HandleFail(t, MarketErrorTypes::UnavailableProduct);
    DoFail(t);
    return false;
  }
  // Recorded before the store is called, so that a report or a failure arriving during the call
  // already finds the transaction and its attempt id.
  started_[t.productStoreId] = t;
  storeController_->InitiatePurchase(t.productStoreId);
  return true;
}

// Parks a purchase until the store's start succeeds, fails or takes too long. The transaction is
// captured by value, since the caller's object may be gone by then.
void BaseMobilePaymentHandler::ForcePurchasingInitialize(const Transaction& transaction) {
  auto waiting = std::make_shared<Waiting>();
  std::weak_ptr<bool> alive = alive_;
  waiting->onSuccess = PurchasingInitializeSuccessfulCompleted.Add([this, alive, waiting, transaction] {
    if (alive.expired() || waiting->settled) return;
    waiting->settled = true;
    PurchasingInitializeSuccessfulCompleted.Remove(waiting->onSuccess);
    PurchasingInitializeFailed.Remove(waiting->onFailure);
    StartTransaction(transaction);
  });
  waiting->onFailure = PurchasingInitializeFailed.Add([this, alive, waiting, transaction] {
    if (alive.expired() || waiting->settled) return;
    waiting->settled = true;
    PurchasingInitializeSuccessfulCompleted.Remove(waiting->onSuccess);
    PurchasingInitializeFailed.Remove(waiting->onFailure);
    Transaction t = transaction;
    TransactionStatusHandler::HandleFail(t, MarketErrorTypes::StoreInitializationIsInterrupted);
    DoFail(t);
  });
  // Points at the flag but shares ownership of the whole Waiting object, so the flag stays valid
  // for as long as the countdown runs.
  auto settled = std::shared_ptr<bool>(waiting, &waiting->settled);
  countdowns_.push_back(routines_.Start(InterruptLongInitialization(transaction, settled), "PurchasingCountdown"));
  // Comes last so that a store answering at once finds both handlers in place. If a start is
  // already under way, the purchase simply joins it.
  if (!awaitPurchasingInitialization_) PurchasingInitialize();
}

Platform::Routine BaseMobilePaymentHandler::InterruptLongInitialization(Transaction transaction, std::shared_ptr<bool> settled) {
  // Shows the remaining time once a second, from "01:00" (60 / 60 and 60 % 60) down to "00:01",
  // and ends early once a handler has settled the purchase.
  for (int left = INTERRUPTION_TIME_OUT; left > 0; --left) {
    if (*settled) co_return;
    if (lockText_) {
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d", left / 60, left % 60);
      std::string warning = Localize("purchase_processing_warning");
      if (auto at = warning.find("{0}"); at != std::string::npos) warning.replace(at, 3, time);
      lockText_(Localize("purchase_processing"), warning);
    }
    co_await Platform::Seconds{1.0f};
  }
  // The purchase may have been settled during the last second. Without this test the buyer could
  // get a failure for a purchase that had already gone on.
  if (*settled) co_return;
  *settled = true;
  TransactionStatusHandler::HandleFail(transaction, MarketErrorTypes::UnavailableConnection);
  DoFail(transaction);
}

// Every path returns Pending, so the store keeps the purchase open until ConfirmPendingPurchase is
// called, either here for one already granted or in Finish.
PurchaseProcessingResult BaseMobilePaymentHandler::ProcessPurchase(const Product& purchase) {
  if (destroyed_) return PurchaseProcessingResult::Pending;
  const std::string storeId = purchase.storeSpecificId;
  const std::string id = purchase.transactionID;
  // The transaction id is the key of all later steps, so a purchase without one cannot be
  // followed.
  if (id.empty()) {
    Platform::Log::Error(kArea, "The store reported a purchase of '" + storeId + "' without a transaction id; it stays open");
    return PurchaseProcessingResult::Pending;
  }
  if (uncompletedTransactions_.count(id)) return PurchaseProcessingResult::Pending;  // reported again while in flight

  Transaction t;
  // A match with started_ brings back the buyer's attempt id. Without one, as for a purchase left
  // from an earlier run, the transaction is built from the catalogue with attempt id 0.
  if (auto it = started_.find(storeId); it != started_.end()) {
    t = it->second;
    started_.erase(it);
  } else if (productsContainer_->HasStoreProduct(storeId)) {
    t = productsContainer_->GetProduct(storeId)->CreateTransaction();
    t.attemptId = 0;
  } else {
    Platform::Log::Error(kArea,
                         "The store reported a purchase of '" + storeId + "', which the catalogue does not sell; it stays open");
    return PurchaseProcessingResult::Pending;
  }
  t.receipt = purchase.receipt;
  if (usingCard_) {
    Platform::Log::Info(kArea, "UK: ProcessPurchase. IYookassaExtensions is active");
    Platform::Log::Info(kArea, "UK: Yookassa receipt " + LogMask::Secret(purchase.receipt));
  }
  t.storeName = usingCard_ ? "yookassa" : (currentInitializedStore_.empty() ? "googleplay" : currentInitializedStore_);
  t.transactionId = id;
  if (isGranted_ && isGranted_(t)) {
    // Granted and saved in an earlier run that ended before the store heard of it.
    Platform::Log::Info(kArea, "Purchase " + id + " was granted before; it is finished now");
    if (storeController_) storeController_->ConfirmPendingPurchase(storeId, id);
    return PurchaseProcessingResult::Pending;
  }
  if (t.attemptId == 0) suspendedTransactions_[id] = t;
  // The entry must exist before Validate starts, because Validate returns at once for an id it
  // does not find here.
  uncompletedTransactions_[id] = t;
  routines_.Start(Validate(id), "ValidatePurchase");
  return PurchaseProcessingResult::Pending;
}

void BaseMobilePaymentHandler::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
  if (destroyed_) return;
  Transaction t(product.storeSpecificId, product.storeSpecificId);
  if (auto it = started_.find(product.storeSpecificId); it != started_.end()) {
    t = it->second;
    started_.erase(it);
  }
  TransactionStatusHandler::HandleFail(t, reason);
  DoFail(t);
}

Platform::Routine BaseMobilePaymentHandler::Validate(std::string id) {
  // Allows one confirmation per transaction at a time, so a retry that meets a request in flight
  // passes over it.
  if (validating_.count(id) || !uncompletedTransactions_.count(id)) co_return;
  // The empty entry reserves the id before the first suspension. Otherwise a retry started during
  // the connection check could send a second request.
  validating_[id] = nullptr;
  if (backendServer_ && !backendServer_->IsOnline()) co_await backendServer_->ForceCheckConnection();
  // Looked up only after the wait, since the map may have changed or the handler been destroyed in
  // the meantime.
  auto it = uncompletedTransactions_.find(id);
  if (destroyed_ || it == uncompletedTransactions_.end()) {
    validating_.erase(id);
    co_return;
  }
  if (!backendServer_) {
    validating_.erase(id);
    OnValidateFailed(id, 0, "Device is offline");
    co_return;
  }
  auto request = std::make_shared<ValidatePurchaseRequest>(it->second);
  validating_[id] = request;
  std::weak_ptr<bool> alive = alive_;
  request->ResponseEvent.Add([this, alive, id](const ValidatePurchaseResponse& reply) {
    if (alive.expired()) return;
    // Released before the reply is handled, so the transaction can be validated again if the reply
    // leaves it open.
    validating_.erase(id);
    OnValidateResponse(id, reply);
  });
  request->ErrorEvent.Add([this, alive, id](int64_t code, const std::string& text) {
    if (alive.expired()) return;
    validating_.erase(id);
    OnValidateFailed(id, code, text);
  });
  co_await backendServer_->SendRoutine(request);
}

void BaseMobilePaymentHandler::OnValidateResponse(const std::string& id, const ValidatePurchaseResponse& reply) {
  auto it = uncompletedTransactions_.find(id);
  if (it == uncompletedTransactions_.end()) return;
  // Works on a copy, so the failure raised below still carries the buyer's attempt id after the
  // stored entry's id is set to 0.
  Transaction t = it->second;
  ValidatePurchaseRequest::ApplyTo(reply, t);
  const Product* product = storeController_ ? storeController_->FindProduct(t.productStoreId) : nullptr;
  // A confirmation alone is not enough: the product must also be known to the current store and
  // the catalogue. Otherwise nothing is granted, and the entry stays for a later retry.
  if (!product || !reply.isConfirmed || !productsContainer_->HasStoreProduct(t.productStoreId)) {
    TransactionStatusHandler::HandleFail(t, MarketErrorTypes::UnknownPurchase);
    it->second.attemptId = 0;  // its buyer hears of the failure; a later confirmation is shown apart
    DoFail(t);
    return;
  }
  // The grant must be complete when this call returns, because isGranted_ is asked right after it
  // and decides whether the store may be told to finish.
  SuccessEvent.Invoke(t);
  if (!isGranted_ || !isGranted_(t)) {
    Platform::Log::Error(kArea, "Purchase " + id + " was confirmed but its rewards are not saved; it stays open with the store");
    // Looked up again because the event's handlers may have changed the map and left the old
    // iterator invalid.
    it = uncompletedTransactions_.find(id);
    if (it != uncompletedTransactions_.end() && it->second.attemptId != 0) {
      // A waiting buyer hears of the failure (its lock goes, the player sees the failure dialog);
      // the purchase stays open and a later grant is shown apart.
      Transaction failed = it->second;
      it->second.attemptId = 0;
      TransactionStatusHandler::HandleFail(failed, 0);
      DoFail(failed);
    }
    return;
  }
  Finish(t);
}

void BaseMobilePaymentHandler::Finish(Transaction& t) {
  if (storeController_) storeController_->ConfirmPendingPurchase(t.productStoreId, t.transactionId);
  // Attempt id 0 means that no buyer is waiting, so the purchase is kept for
  // GetLastSuspendedCompletedTransactions until SolveSuspendedPurchase removes it.
  if (t.attemptId == 0 && !suspendedCompletedTransactions_.count(t.transactionId))
    suspendedCompletedTransactions_[t.transactionId] = t;
  uncompletedTransactions_.erase(t.transactionId);
}

void BaseMobilePaymentHandler::OnValidateFailed(const std::string& id, int64_t code, const std::string& text) {
  auto it = uncompletedTransactions_.find(id);
  if (it == uncompletedTransactions_.end()) return;
  Transaction t = it->second;
  TransactionStatusHandler::HandleFail(t, code, text);
  // The waiting buyer gets this failure through the copy. If a retry succeeds later, Finish sees 0
  // and files the purchase as a suspended one.
  it->second.attemptId = 0;
  DoFail(t);
}

// Expects the reason to be in the transaction already, so callers run HandleFail first. Each
// failure also starts a connection check when there is a server.
void BaseMobilePaymentHandler::DoFail(Transaction& t) {
  if (backendServer_) routines_.Start(backendServer_->ForceCheckConnection(), "ConnectionCheck");
  FailEvent.Invoke(t);
}

void BaseMobilePaymentHandler::OnConnectionStatus(bool online) {
  if (!online || destroyed_) return;
  if (!uncompletedTransactions_.empty()) {
    tryToValidate_.Stop();
    tryToValidate_ = routines_.Start(RetryUncompleted(), "RetryValidation");
  }
  // A restored connection also starts a store that is neither available nor starting, without
  // waiting for the timed retry.
  if (!available_ && !awaitPurchasingInitialization_) PurchasingInitialize();
}

Platform::Routine BaseMobilePaymentHandler::RetryUncompleted() {
  // The ids are copied first because a successful validation erases its entry from the map while
  // the loop is suspended. The purchases are then confirmed one after another.
  std::vector<std::string> ids;
  for (const auto& [id, t] : uncompletedTransactions_) ids.push_back(id);
  for (const auto& id : ids) co_await Validate(id);
}

std::vector<Transaction> BaseMobilePaymentHandler::GetLastSuspendedCompletedTransactions() const {
  std::vector<Transaction> out;
  for (const auto& [id, t] : suspendedCompletedTransactions_) out.push_back(t);
  return out;
}

// Takes a transaction id or, failing that, a store product id. With transactions "a1" and "b2" of
// the same product, the product id removes only "a1", the first in map order.
void BaseMobilePaymentHandler::SolveSuspendedPurchase(const std::string& id) {
  if (suspendedCompletedTransactions_.erase(id)) return;
  for (auto it = suspendedCompletedTransactions_.begin(); it != suspendedCompletedTransactions_.end(); ++it)
    if (it->second.productStoreId == id) {
      suspendedCompletedTransactions_.erase(it);
      return;
    }
}

// Can be called more than once, and the destructor calls it too. Open purchases raise no failure
// here: those not yet confirmed to the store stay open there.
void BaseMobilePaymentHandler::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Expires the weak pointers held by the event and request callbacks, so those that still fire
  // return before touching any member.
  alive_.reset();
  store_.Detach(this);
  if (cardStore_) cardStore_->Detach(this);
  authSubscription_.Reset();
  awaitPurchasingInitialization_ = false;
  PurchasingInitializeSuccessfulCompleted.Clear();
  PurchasingInitializeFailed.Clear();
  initializationOfPurchasingSystem_.Stop();
  tryToValidate_.Stop();
  pump_.Stop();
  for (auto& c : countdowns_) c.Stop();
  countdowns_.clear();
  for (auto& [id, request] : validating_)
    if (request) request->Destroy();
  validating_.clear();
  connectionSubscription_.Reset();
}

}  // namespace Corvanta::Core::Payments

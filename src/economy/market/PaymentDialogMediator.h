#pragma once
// The base of every dialog in which the player buys a product. A tap on a buy button (its action is
// the product's in-game id) becomes one purchase: "buyButton" is sent, the connection is probed, the
// payment locker covers the screen with the processing text, and half a second later the purchase
// goes to the purchase module. The module's answer shows the purchase-successful dialog or the
// failure dialog; when that dialog's job is done, OnComplete is raised.
//
// Taps are counted on the monotonic clock: a tap within 500 ms of the last started purchase is
// ignored. The purchase's callbacks hold the mediator only weakly: a purchase that completes after
// the mediator is gone is granted by the purchase module and shown as a late purchase.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/market/LatePurchases.h"
#include "economy/market/MarketServices.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/PurchaseAnalytics.h"
#include "platform/engine/Log.h"
#include "server/BackendServer.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Tillbrook::Game {

template <class TDialog, class TData>
class PaymentDialogMediator : public BaseDialogMediator<TDialog, TData> {
 public:
  using Transaction = Corvanta::Core::Payments::Transaction;
  static constexpr float DELAY_OF_APPEARING_OF_SCREEN_LOCKER = 0.5f;
  static constexpr int64_t ACTION_SEPARATOR_MS = 500;

  Platform::Event<> OnComplete;

  explicit PaymentDialogMediator(std::string from) : from_(std::move(from)) {
    if (MarketManager* market = MarketServices::Market(); market && !market->IsAvailable())
      updated_ = market->OnUpdated.Add([this] { OnProductWereUpdated(); });
  }
  ~PaymentDialogMediator() override { Release(); }

  void Destroy() override {
    Release();
    BaseDialogMediator<TDialog, TData>::Destroy();
  }

  // Starts one purchase of the product (no guard: the tap handler keeps the 500 ms window).
  Transaction StartTransaction(const Corvanta::Core::Payments::BaseProduct& product) {
    coinsBeforePurchase_ = MarketServices::Coins();
    Transaction record = product.CreateTransaction();
    TDialog* view = this->dialog_.get();
    const int64_t opened = view ? view->TimeOpened() : TimeManager::Now();
    MarketServices::Send(BuyButtonEvent(TimeManager::Now() - opened, record, GetSource(), IsFlashOffer()));
    if (MarketServices::startOnHost) {
      connectionCheckRoutine_.Stop();
      connectionCheckRoutine_ = MarketServices::startOnHost(LogConnectionState(record.timestamp));
    }
    if (SceneLockManager* locks = MarketServices::Locks())
      locks->SetTextToLocker(Corvanta::Core::Utils::CStringUtils::Localize("purchase_processing"), "");
    if (MarketManager* market = MarketServices::Market()) market->SetLockSceneState(true);
    lockShown_ = true;
    startRoutine_.Stop();
    if (view)
      startRoutine_ = view->StartRoutine(DelayStart(record), "PaymentDialogMediator.DelayStart");
    else
      HandOver(record);
    lastBuyButtonPressed_ = MarketServices::MonotonicMs();
    started_ = true;
    return record;
  }

  std::string GetSource() const { return this->GetName(); }
  int32_t CoinsBeforePurchase() const { return coinsBeforePurchase_; }
  bool PurchaseStarted() const { return started_; }

 protected:
  // The buy tap: the action is the product's in-game id.
  void ActionHandler(const std::string& action) override {
    // Counted whether or not the tap is taken.
    if (auto profile = MarketServices::Profile();
        profile && profile->PaymentHistory && !profile->PaymentHistory->buyButtonWasClickedOnce) {
      profile->PaymentHistory->buyButtonWasClickedOnce = true;
      profile->PaymentHistory->Notify();
    }
    if (!AcceptsTap()) return;
    coinsBeforePurchase_ = MarketServices::Coins();
    auto product = GetProduct(action);
    if (!product) {
      Platform::Log::Warning("PaymentDialogMediator:", "no product '" + action + "' to buy");
      return;
    }
    StartTransaction(*product);
  }
  // Whether a tap now falls outside the window of the last started purchase.
  bool AcceptsTap() const { return !started_ || MarketServices::MonotonicMs() - lastBuyButtonPressed_ >= ACTION_SEPARATOR_MS; }

  virtual void OnProductWereUpdated() {}
  virtual void Success(const Transaction& transaction) {
    HideLocker();
    ShowSuccessDialog(transaction, [this] { OnSuccessfulPurchaseDialogComplete(); });
    Watch(successfulDialog_->GetDialog());
  }
  virtual void OnSuccessfulPurchaseDialogComplete() {}
  virtual std::vector<RewardData> GetRewardData(const Transaction& transaction) {
    MarketManager* market = MarketServices::Market();
    auto product = market ? market->GetProduct(transaction.productGameId) : nullptr;
    return product ? product->Rewards() : std::vector<RewardData>{};
  }
  virtual void Fail(const Transaction& transaction) {
    HideLocker();
    // A failure without an error record is shown as the generic failure: the player always learns
    // that nothing was bought.
    const int32_t code = transaction.error ? transaction.error->errorCode : 7;
    const std::string body = transaction.error ? transaction.error->errorBody : std::string("no error record");
    MarketServices::Send(Analytics::TransactionFailEvent(transaction, body, coinsBeforePurchase_, IsFlashOffer()));
    // The player's own Cancel in the store's sheet needs no note: "Purchase failed, try again"
    // would tell them of a failure they did not meet.
    if (code == static_cast<int32_t>(Platform::Purchasing::PurchaseFailureReason::UserCancelled)) {
      if (failedDialog_) failedDialog_->Destroy();
      failedDialog_.reset();
      Watch(nullptr);
      return;
    }
    BackendServer* server = MarketServices::Server();
    if (failedDialog_) failedDialog_->Destroy();
    failedDialog_ = std::make_shared<PurchaseDialogMediator>(FailureTemplateFor(code, server && server->IsOnline()));
    failedDialog_->ShowDialog();
    Watch(failedDialog_->GetDialog());
  }
  virtual bool IsFlashOffer() const { return false; }
  virtual std::shared_ptr<Corvanta::Core::Payments::CustomProduct> GetProduct(const std::string& productId) {
    MarketManager* market = MarketServices::Market();
    return market ? market->GetProduct(productId) : nullptr;
  }

  void ShowSuccessDialog(const Transaction& transaction, std::function<void()> callback) {
    if (successfulDialog_) successfulDialog_->Destroy();
    successfulDialog_ = std::make_shared<PurchaseSuccessfulAnimatableDialogMediator>(GetRewardData(transaction),
                                                                                     LiveOpsEventType{}, std::move(callback));
    successfulDialog_->ShowDialog();
  }
  void HideLocker() {
    if (!lockShown_) return;
    lockShown_ = false;
    if (MarketManager* market = MarketServices::Market()) market->SetLockSceneState(false);
  }
  // Raises OnComplete when the dialog's job is done.
  void Watch(BaseDialog* dialog) {
    if (!dialog) {
      OnComplete.Invoke();
      return;
    }
    auto alive = std::weak_ptr<bool>(alive_);
    dialog->onJobCompleted.Add([this, alive](BaseDialog*) {
      if (!alive.expired()) OnComplete.Invoke();
    });
  }

  std::shared_ptr<PurchaseDialogMediator> failedDialog_;
  std::shared_ptr<PurchaseSuccessfulAnimatableDialogMediator> successfulDialog_;
  std::string from_;
  int32_t coinsBeforePurchase_ = 0;
  int64_t lastBuyButtonPressed_ = 0;

 private:
  Platform::Routine DelayStart(Transaction transaction) {
    co_await Platform::RealSeconds{DELAY_OF_APPEARING_OF_SCREEN_LOCKER};
    HandOver(transaction);
  }
  void HandOver(const Transaction& transaction) {
    MarketManager* market = MarketServices::Market();
    if (!market) {
      Transaction failed = transaction;
      failed.error = Corvanta::Core::Payments::TransactionError{"", "", "no purchase module", 51};
      Fail(failed);
      return;
    }
    TDialog* view = this->dialog_.get();
    const int64_t decision = view ? std::max<int64_t>(0, TimeManager::Now() - view->TimeOpened()) : 0;
    auto alive = std::weak_ptr<bool>(alive_);
    market->StartTransaction(
        transaction,
        [this, alive](const Transaction& t) {
          if (alive.expired()) {
            LatePurchases::Show(t);
            return;
          }
          Success(t);
        },
        [this, alive](const Transaction& t) {
          if (alive.expired()) {
            // The buyer is gone (and took its locker with it): the failure is only logged.
            Platform::Log::Warning("PaymentDialogMediator:", "a purchase failed after its dialog was gone");
            return;
          }
          Fail(t);
        },
        decision);
  }
  Platform::Routine LogConnectionState(double id) {
    if (BackendServer* server = MarketServices::Server()) {
      auto probe = server->ForceCheckConnection();
      co_await probe;
    }
    BackendServer* server = MarketServices::Server();
    MarketServices::Send(Analytics::ConnectionTypeBeforeTransactionEvent(id, server ? server->GetConnectionType() : "offline"));
  }
  void Release() {
    if (MarketManager* market = MarketServices::Market(); market && updated_) market->OnUpdated.Remove(updated_);
    updated_ = 0;
    startRoutine_.Stop();
    connectionCheckRoutine_.Stop();
    if (successfulDialog_) successfulDialog_->Destroy();
    if (failedDialog_) failedDialog_->Destroy();
    successfulDialog_.reset();
    failedDialog_.reset();
    // A purchase handed over goes on; one still waiting for its hand-over is dropped with the
    // locker.
    HideLocker();
  }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Platform::RoutineHandle startRoutine_, connectionCheckRoutine_;
  Platform::HandlerId updated_ = 0;
  bool lockShown_ = false;
  bool started_ = false;
};

}  // namespace Tillbrook::Game

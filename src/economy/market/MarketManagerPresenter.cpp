/*
 * Gathers the suspended completed purchases into one reward list, queues a dialog for it and
 * solves the purchases once that dialog reports back. A payment subscription made in the
 * constructor rebuilds the list and calls the callback given to RequestToShow. Show ends in
 * Complete on both paths: at once when there is nothing to show, otherwise through OnCollected.
 */
#include "economy/market/MarketManagerPresenter.h"

#include "core/ActionManager.h"
#include "economy/market/LatePurchases.h"
#include "economy/market/MarketServices.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

using Corvanta::Core::Payments::Transaction;

MarketManagerPresenter::MarketManagerPresenter() {
  SetCanAutoshow(true);
  if (MarketManager* market = MarketServices::Market())
    paid_ = market->OnPaymentSuccessCallback.Add([this, alive = std::weak_ptr<bool>(alive_)](const Transaction&) {
      if (alive.expired()) return;
      MarketManager* m = MarketServices::Market();
      if (!m || !m->NeedToShow()) return;
      BuildRewardList();
      if (requestToShowCallback_) requestToShowCallback_();
    });
}

MarketManagerPresenter::~MarketManagerPresenter() {
  *alive_ = false;
  Destroy();
}

bool MarketManagerPresenter::NeedToAutoshow() {
  MarketManager* market = MarketServices::Market();
  return market && market->NeedToShow();
}

// The payment subscription stays; later payments still rebuild the list but notify nobody until
// RequestToShow is called again.
void MarketManagerPresenter::RemoveEventListeners() {
  requestToShowCallback_ = nullptr;
  BasePresenterWithAutoshow::RemoveEventListeners();
}

void MarketManagerPresenter::BuildRewardList() {
  MarketManager* market = MarketServices::Market();
  rewardList_ =
      market ? LatePurchases::Merge(market->GetLastSuspendedCompletedTransactions(), *market) : std::vector<RewardData>{};
}

void MarketManagerPresenter::SolveAll() {
  if (MarketManager* market = MarketServices::Market())
    for (const Transaction& t : market->GetLastSuspendedCompletedTransactions()) market->SolveSuspendedPurchase(t.transactionId);
  rewardList_.clear();
}

void MarketManagerPresenter::Show() {
  // Built afresh, because purchases may have changed since the last payment event.
  BuildRewardList();
  ActionManager* queue = MarketServices::MainQueue();
  if (rewardList_.empty() || !queue) {
    // Nothing to show (or nowhere to show it): the purchases were granted; they are marked shown.
    SolveAll();
    Complete();
    return;
  }
  // Summed now and captured by value, since a payment arriving while the dialog is open rebuilds
  // rewardList_. Rewards of 500 and 200 coins give a flight of 700; other reward types are not
  // counted.
  int32_t coins = 0;
  for (const RewardData& r : rewardList_)
    if (r.RewardType == RewardTypes::coins) coins += r.Count;
  infoDialogMediator_ = std::make_shared<PurchaseSuccessfulAnimatableDialogMediator>(
      rewardList_, LiveOpsEventType{}, [this, alive = std::weak_ptr<bool>(alive_), coins] {
        if (!alive.expired()) OnCollected(coins);
      });
  ShowDialogAnimation::Data show;
  show.mediator = infoDialogMediator_;
  show.forced = true;
  show.debugFrom = ClassName();
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void MarketManagerPresenter::OnCollected(int32_t coins) {
  // The coins were booked when the purchase was confirmed: the flight shows them arrive.
  if (ActionManager* queue = MarketServices::MainQueue(); queue && coins > 0)
    queue->AddAction(std::make_shared<FXAction>(std::any(coins), FXAction::FLYING_COINS, Priority::MINOR));
  // Solving waits until here, so the purchases are not marked shown merely because the dialog was
  // queued.
  SolveAll();
  Complete();
}

// Also run by the destructor; paid_ set to 0 makes a second call skip the removal.
void MarketManagerPresenter::Destroy() {
  if (MarketManager* market = MarketServices::Market(); market && paid_) market->OnPaymentSuccessCallback.Remove(paid_);
  paid_ = 0;
  requestToShowCallback_ = nullptr;
  rewardList_.clear();
}

}  // namespace Tillbrook::Game

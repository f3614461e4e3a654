#pragma once
// The golden ticket's offer: the buy dialog of the store product "golden_ticket_battle_pass" over
// the purchase dialogs' base (economy/market/PaymentDialogMediator.h), so that the ticket is bought,
// refused, cancelled or held back as every purchase is. "YES" buys (a second tap within 500 ms is
// ignored), "CANCEL" closes. The premium itself is set where the market confirms the purchase (the
// battle pass listens to the market's late payment-success event), so a purchase confirmed after
// this dialog is gone, or after a restart, still unlocks it.
//
// The listeners of OnClose hear once that the offer's work is over: after the purchase-successful
// dialog when the ticket was bought, else when the dialog's job completes (also after a failed
// purchase's dialog), and at once when the dialog cannot be shown at all. The offer queued after
// the battle pass's dialog is one of the sales queue's offers (economy/sales/views/SaleViews.h):
// it waits its turn there, and its close is the offer's close (OnClosed, told with OnClose).
//
// The dialog's look (its template) is the battle pass views' part; GoldenTicketDialog is the class
// its template puts on the view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/market/PaymentDialogMediator.h"
#include "economy/sales/views/SaleViews.h"
#include "events/battlepass/AdventureBoxDialogData.h"
#include "ui/framework/BaseDialog.h"

namespace Tillbrook::Game {

class AdventureBoxManager;

class GoldenTicketDialog : public TypedBaseDialog<GoldenTicketDialogData> {
 public:
  static constexpr const char* kClassName = "GoldenTicketDialog";
  std::string ClassName() const override { return kClassName; }
};

class GoldenTicketMediator : public PaymentDialogMediator<GoldenTicketDialog, GoldenTicketDialogData>,
                             public IOfferDialogMediator {
 public:
  static constexpr const char* kCloseButton = "CloseButton";
  static constexpr const char* kBuyButton = "BuyButton";

  GoldenTicketMediator(AdventureBoxManager& manager, bool autoShow);
  ~GoldenTicketMediator() override;

  // Both show the offer at once, over the dialog on top.
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void CloseDialog() override;
  void Destroy() override;

  // A button's action, as the view reports it.
  void HandleAction(const std::string& action) { ActionHandler(action); }
  Platform::HandlerId AddListenerOnClose(std::function<void()> callback) { return closed_.Add(std::move(callback)); }
  void RemoveListenerOnClose(Platform::HandlerId id) { closed_.Remove(id); }

  BaseDialog* GetDialog() const override { return PaymentDialogMediator::GetDialog(); }
  bool IsPurchaseSuccess() const override { return isPurchaseSuccess_; }
  std::string GetAnalyticsContext() const override { return {}; }
  int64_t MsBeforeFirstTap() const { return msBeforeFirstTap_; }
  const std::string& TapType() const { return tapType_; }

 protected:
  void ActionHandler(const std::string& action) override;
  GoldenTicketDialogData GetData() override;
  void Success(const Transaction& transaction) override;
  void OnSuccessfulPurchaseDialogComplete() override;
  // The product grants nothing by itself: the success dialog shows the ticket.
  std::vector<RewardData> GetRewardData(const Transaction& transaction) override;

 private:
  void Shown();
  void RaiseClose();

  AdventureBoxManager& manager_;
  Platform::Event<> closed_;
  Platform::HandlerId jobCompleted_ = 0;
  int64_t openedAt_ = 0;
  int64_t msBeforeFirstTap_ = -1;
  std::string tapType_;
  bool isPurchaseSuccess_ = false;
  bool closeRaised_ = false;
  bool closeSent_ = false;
};

}  // namespace Tillbrook::Game

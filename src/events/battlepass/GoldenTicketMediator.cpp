/*
 * Sells the golden ticket through a dialog and tells the listeners once that the offer is over. A
 * tap reaches ActionHandler, which closes the dialog or starts a transaction, and a confirmed
 * purchase comes back through Success. The handler id in jobCompleted_ belongs to the shown dialog
 * and is removed from it on completion, on Destroy or in the destructor, since the handler
 * captures this object.
 */
#include "events/battlepass/GoldenTicketMediator.h"

#include "core/TimeManager.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kGoldenTicketMediatorArea = "AdventureBox";
}

GoldenTicketMediator::GoldenTicketMediator(AdventureBoxManager& manager, bool autoShow)
    : PaymentDialogMediator(std::string()), manager_(manager) {
  AutoShow = autoShow;
}

GoldenTicketMediator::~GoldenTicketMediator() {
  if (GoldenTicketDialog* d = dialog_.get(); d && jobCompleted_) d->onJobCompleted.Remove(jobCompleted_);
}

void GoldenTicketMediator::ShowDialog() { ShowForcedDialog(); }

void GoldenTicketMediator::ShowForcedDialog() {
  PaymentDialogMediator::ShowForcedDialog();
  openedAt_ = TimeManager::Now();
  Shown();
}

void GoldenTicketMediator::Shown() {
  GoldenTicketDialog* d = dialog_.get();
  if (!d) {
    Platform::Log::Warning(kGoldenTicketMediatorArea, "the golden ticket's dialog cannot be shown; the offer is over");
    RaiseClose();
    return;
  }
  openedAt_ = d->TimeOpened();
  // After a purchase the close is left to OnSuccessfulPurchaseDialogComplete, so the listeners do
  // not hear it while the success dialog is still to come.
  jobCompleted_ = d->onJobCompleted.Add([this](BaseDialog*) {
    if (GoldenTicketDialog* view = dialog_.get(); view && jobCompleted_) view->onJobCompleted.Remove(jobCompleted_);
    jobCompleted_ = 0;
    if (!isPurchaseSuccess_) RaiseClose();
  });
}

void GoldenTicketMediator::RaiseClose() {
  if (closeRaised_) return;
  closeRaised_ = true;
  closed_.Invoke();
  OnClosed.Invoke();
}

void GoldenTicketMediator::ActionHandler(const std::string& action) {
  if (!AcceptsTap()) return;
  // -1 means no tap yet. A dialog opened at 1000 and first tapped at 3500 keeps 2500, whatever is
  // tapped later.
  if (msBeforeFirstTap_ < 0) {
    msBeforeFirstTap_ = TimeManager::Now() - openedAt_;
    tapType_ = action == "CANCEL" ? kCloseButton : kBuyButton;
  }
  if (action == "CANCEL") {
    lastBuyButtonPressed_ = MarketServices::MonotonicMs();
    CloseDialog();
  } else if (action == "YES") {
    if (auto product = GetProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE))
      StartTransaction(*product);
    else
      Platform::Log::Warning(kGoldenTicketMediatorArea, "the catalogue has no golden ticket; nothing is bought");
  }
}

GoldenTicketDialogData GoldenTicketMediator::GetData() { return manager_.GenerateDataForGoldenTicket(); }

void GoldenTicketMediator::Success(const Transaction& transaction) {
  // Set before the dialog closes, because the job handler reads it to decide whether to raise the
  // close.
  isPurchaseSuccess_ = true;
  PaymentDialogMediator::Success(transaction);
  CloseDialog();
}

void GoldenTicketMediator::OnSuccessfulPurchaseDialogComplete() { RaiseClose(); }

std::vector<RewardData> GoldenTicketMediator::GetRewardData(const Transaction&) {
  return {RewardData{RewardTypes::goldenTicket, 1, ""}};
}

void GoldenTicketMediator::CloseDialog() {
  PaymentDialogMediator::CloseDialog();
  // A cancel followed by a confirmed purchase comes here twice; the analytics event goes out once.
  if (closeSent_) return;
  closeSent_ = true;
  manager_.Analytics().SendCloseDialog(TimeManager::Now() - openedAt_, msBeforeFirstTap_, tapType_);
}

void GoldenTicketMediator::Destroy() {
  if (GoldenTicketDialog* d = dialog_.get(); d && jobCompleted_) d->onJobCompleted.Remove(jobCompleted_);
  jobCompleted_ = 0;
  PaymentDialogMediator::Destroy();
}

}  // namespace Tillbrook::Game

/*
 * Decides when to ask for notifications, queues the dialog and records the outcome. Listeners on
 * the action queue feed OnAction, which checks the session flag and the record's counter and time
 * before it raises the request through WantToShow. Show then queues the dialog, and its
 * disappearance leads to Complete, which advances the same counter and time that set the next
 * wait. The counter's parity also picks the dialog's header.
 */
#include "ui/settings/AskNotification.h"

#include <any>

#include "core/ActionManager.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "platform/render/TextLabel.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogFramework.h"
#include "ui/settings/SettingsTexts.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

// ---- the presenter ----

AskNotificationPresenter::AskNotificationPresenter(ActionManager& queue, AskNotificationServices services)
    : queue_(&queue), services_(std::move(services)) {
  // Each listener id is kept with its class because removal needs both. The lambdas hold `this`,
  // so Destroy must take them off the queue before the presenter goes.
  for (const std::type_index& cls : services_.actionClasses)
    listeners_.emplace_back(cls, queue.AddListenerOfAdding(cls, [this](const BaseAction::ActionPtr& action) {
      if (action) OnAction(action->type);
    }));
}

AskNotificationPresenter::~AskNotificationPresenter() { Destroy(); }

// One flag for all presenters in the process: Show sets it, OnAction reads it, and a new presenter
// does not reset it.
bool& AskNotificationPresenter::ShownInThisSession() {
  static bool shown = false;
  return shown;
}

// With days {1, 3, 7}, counters 0, 1 and 2 wait 1, 3 and 7 days; counter 3 takes index 3 - 1 - 1 =
// 1, so 3 days, and counter 4 takes index 2, so 7 days again. An empty list means no wait.
int32_t AskNotificationPresenter::WaitingDays(const std::vector<int32_t>& days, int32_t counter) {
  const int32_t n = static_cast<int32_t>(days.size());
  if (n == 0) return 0;
  if (counter >= 0 && counter < n) return days[static_cast<size_t>(counter)];
  // A single entry has no neighbour to alternate with: an odd counter would otherwise give index
  // -1.
  if (n == 1) return days.back();
  return days[static_cast<size_t>(n - 1 - (counter % 2))];
}

// The flag is set before the callback so that a callback which checks NeedsToShowView at once
// already sees the request.
void AskNotificationPresenter::WantToShow() {
  needToShow_ = true;
  if (callToShow_) callToShow_();
}

void AskNotificationPresenter::OnAction(const std::string& type) {
  if (ShownInThisSession()) return;
  // An unset name is ruled out first, or an action with an empty type would match it.
  const bool harvest = !services_.harvestCompleted.empty() && type == services_.harvestCompleted;
  const bool gift = !services_.dailyGiftCompleted.empty() && type == services_.dailyGiftCompleted;
  if (!harvest && !gift) return;
  const auto record = services_.record ? services_.record() : nullptr;
  if (!record) return;
  const int32_t counter = record->AskCounter;
  // The second ask follows the next harvest whatever the days.
  if (counter == 1 && harvest) {
    WantToShow();
    return;
  }
  const int64_t wait =
      static_cast<int64_t>(WaitingDays(services_.askDays ? services_.askDays() : std::vector<int32_t>{}, counter));
  // The wait must be fully exceeded; a time exactly equal to its end is still too early. The sum
  // is 64-bit, as 25 days already make 2,160,000,000 ms, beyond int32_t.
  if (!(record->LastAskTime + wait * kDayMs < TimeManager::Now())) return;
  // The gift may lead to the ask at any counter, the harvest only at an odd one: at counter 2 a
  // harvest is passed over.
  if ((counter % 2 == 1 && harvest) || gift) WantToShow();
}

// Checked apart from OnAction, since the permission may have changed after the request was raised.
// Without a `notificationsAvailable` service the notifications count as blocked.
bool AskNotificationPresenter::NeedsToShowView() {
  if (wasShown_ || !needToShow_ || Preferences::GetInt(kDeniedKey, 0) != 0) return false;
  return !(services_.notificationsAvailable && services_.notificationsAvailable());
}

void AskNotificationPresenter::Show() {
  wasShown_ = true;
  ShownInThisSession() = true;
  const auto record = services_.record ? services_.record() : nullptr;
  ShowDialogAnimation::Data show;
  // The counter is passed on before Complete raises it, so the header belongs to the ask now being
  // shown.
  show.mediator = std::make_shared<AskNotificationDialogMediator>(record ? record->AskCounter : 0, services_.requestPermission);
  show.debugFrom = "AskNotificationPresenter";
  show.onDisappearCallback = [this] { Complete(); };
  if (queue_) queue_->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void AskNotificationPresenter::Complete() {
  if (const auto record = services_.record ? services_.record() : nullptr) {
    record->AskCounter += 1;
    record->LastAskTime = TimeManager::Now();
    record->Notify();
  }
  // The callback is copied first, so it stays alive while it runs even if it clears the member
  // through RemoveEventListeners.
  if (auto done = callToComplete_) done(this);
}

// Can be called repeatedly: the first call clears the queue pointer, so the destructor's later
// call removes nothing twice.
void AskNotificationPresenter::Destroy() {
  if (queue_)
    for (const auto& [cls, id] : listeners_) queue_->RemoveListenerOfAdding(cls, id);
  listeners_.clear();
  queue_ = nullptr;
}

// ---- the dialog ----

void AskNotificationDialog::OnSetData() {
  if (Platform::TextLabel* l = header_.get()) l->SetText(SettingsTexts::Localize(data_.HeaderLocKey));
}

std::string AskNotificationDialog::HeaderText() const {
  const Platform::TextLabel* l = header_.get();
  return l ? l->text() : std::string();
}

AskNotificationDialogMediator::AskNotificationDialogMediator(int32_t askCounter, std::function<void()> requestPermission)
    : askCounter_(askCounter), requestPermission_(std::move(requestPermission)) {
  SetAutoShow(true);
}

AskNotificationDialogData AskNotificationDialogMediator::GetData() {
  AskNotificationDialogData d;
  // Only the counter decides, not the action that led here: 1 and 3 give the harvest header, 0 and
  // 2 the gift's.
  d.HeaderLocKey =
      askCounter_ % 2 == 1 && askCounter_ > 0 ? "notification_dialog_header_harvest" : "notification_dialog_header_daily_gift";
  return d;
}

void AskNotificationDialogMediator::ActionHandler(const std::string& action) {
  if (action == "OK") {
    // Set before closing starts, because SendCloseDialogEvent reads it; if neither button was
    // pressed it still says "None".
    pressedButton_ = "Ok";
    ActionHandlerWithClose("CLOSE");
    if (requestPermission_) requestPermission_();
  } else if (action == "NO") {
    pressedButton_ = "No";
    ActionHandlerWithClose("CLOSE");
  }
}

void AskNotificationDialogMediator::SendCloseDialogEvent() {
  AskNotificationDialog* d = Dialog();
  DialogFramework::SendAnalytics(CloseDialogEvent(DialogName(), AutoShow, d ? d->TimeOpened() : 0, pressedButton_));
}

}  // namespace Tillbrook::Game

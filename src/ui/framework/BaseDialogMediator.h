#pragma once
// The base of every dialog mediator: a plain object made by the feature that owns a dialog. It supplies
// the dialog's data, asks the dialogs manager to show it queued or forced, and receives the dialog's
// actions. It handles "CLOSE" itself (closes the view, calls the forced show's completion, sends
// "closeDialog", runs OnClose); every other action goes to the feature's ActionHandler. It sends
// "openDialog", and runs OnShown, when the dialog is first shown on screen, not at the request: a
// dialog queued behind others and cleared with its screen before its turn was never opened, and
// what a feature marks as seen in OnShown comes again next time.
//
// Lifetime: a mediator's view can outlive it (the manager owns views); the mediator unhooks itself in
// Destroy and in its destructor, so a late action never reaches a mediator that is gone.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/IBaseDialogMediator.h"

namespace Tillbrook::Game {

template <class TDialog, class TData>
class BaseDialogMediator : public IBaseDialogMediator {
  static_assert(std::is_base_of_v<BaseDialog, TDialog>, "TDialog is a dialog view");

 public:
  ~BaseDialogMediator() override { Unhook(); }

  void SetAutoShow(bool autoShow) override { AutoShow = autoShow; }

  void ShowDialog() override {
    Bind(DialogFramework::Dialogs() ? DialogFramework::Dialogs()->template ShowDialog<TDialog, TData>(GetName(), GetData())
                                    : nullptr);
  }
  void ShowForcedDialog() override {
    Bind(DialogFramework::Dialogs() ? DialogFramework::Dialogs()->template ShowForceDialog<TDialog, TData>(GetName(), GetData())
                                    : nullptr);
  }
  void ShowForcedDialog(std::function<void()> onComplete) override {
    ShowForcedDialog();
    onForcedComplete_ = std::move(onComplete);
  }

  BaseDialog* GetDialog() const override { return dialog_.get(); }
  TDialog* Dialog() const { return dialog_.get(); }
  bool Destroyed() const { return destroyed_; }

  // Asks the dialog to close as a close button would; nothing when there is no dialog.
  virtual void CloseDialog() {
    if (TDialog* d = dialog_.get()) d->RequestToClose(false);
  }

  void Destroy() override {
    Unhook();
    destroyed_ = true;
  }

 protected:
  BaseDialogMediator() = default;

  // The template name: by default the class name of TDialog.
  virtual std::string GetName() const { return TDialog::kClassName; }
  // The name the analytics events report: the class name of the view instance.
  virtual std::string DialogName() const {
    TDialog* d = dialog_.get();
    return d ? d->ClassName() : GetName();
  }
  virtual bool IsIgnoringActions() const {
    TDialog* d = dialog_.get();
    return !d || d->IsClosed();
  }
  virtual void ActionHandler(const std::string& action) = 0;
  virtual TData GetData() = 0;
  virtual void OnAfterForce() {}
  virtual void OnClose() {}
  // The dialog is on screen for the first time (after "openDialog"): what the player has now seen
  // is marked here.
  virtual void OnShown() {}

  virtual void SendOpenDialogEvent() {
    DialogFramework::SendAnalytics(OpenDialogEvent(DialogName(), AutoShow, DialogFramework::ActiveSceneName()));
  }
  virtual void SendCloseDialogEvent() {
    TDialog* d = dialog_.get();
    DialogFramework::SendAnalytics(CloseDialogEvent(DialogName(), AutoShow, d ? d->TimeOpened() : 0));
  }

  // A mediator that opens a forced dialog over its own subscribes this first; when the manager brings
  // the view back it gets a fresh record and the mediator's OnAfterForce runs.
  void UpdateDialogDataAfterForce() {
    TDialog* d = dialog_.get();
    if (!d) return;
    if (afterForce_) d->onShowAfterForced.Remove(afterForce_);
    afterForce_ = d->onShowAfterForced.Add([this] {
      TDialog* view = dialog_.get();
      if (view) {
        view->onShowAfterForced.Remove(afterForce_);
        afterForce_ = 0;
        view->SetData(GetData());
      }
      OnAfterForce();
    });
  }

  // The handler of every action the view raises.
  void ActionHandlerWithClose(const std::string& action) {
    if (IsIgnoringActions()) return;
    if (action != "CLOSE") {
      ActionHandler(action);
      return;
    }
    if (TDialog* d = dialog_.get()) d->Close();
    if (onForcedComplete_) {
      auto callback = std::move(onForcedComplete_);
      onForcedComplete_ = nullptr;
      callback();
    }
    SendCloseDialogEvent();
    OnClose();
  }

  // Binds a view returned by a show request (nullptr: no view, nothing is subscribed or sent).
  void Bind(TDialog* dialog, bool sendOpenEvent = true) {
    Unhook();
    dialog_ = Platform::SceneObject::HandleOf(dialog);
    if (!dialog) return;
    actionHandler_ = dialog->onDialogAction.Add([this](const std::string& action) { ActionHandlerWithClose(action); });
    shown_ = dialog->WhenFirstShown([this, sendOpenEvent] {
      shown_ = 0;
      if (sendOpenEvent) SendOpenDialogEvent();
      OnShown();
    });
  }

  bool AutoShow = false;
  Platform::Handle<TDialog> dialog_;
  std::function<void()> onForcedComplete_;

 private:
  void Unhook() {
    if (TDialog* d = dialog_.get()) {
      if (actionHandler_) d->onDialogAction.Remove(actionHandler_);
      if (afterForce_) d->onShowAfterForced.Remove(afterForce_);
      if (shown_) d->onFirstShown.Remove(shown_);
    }
    actionHandler_ = 0;
    afterForce_ = 0;
    shown_ = 0;
  }

  bool destroyed_ = false;
  Platform::HandlerId actionHandler_ = 0;
  Platform::HandlerId afterForce_ = 0;
  Platform::HandlerId shown_ = 0;
};

}  // namespace Tillbrook::Game

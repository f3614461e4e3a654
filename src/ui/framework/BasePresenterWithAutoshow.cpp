#include "ui/framework/BasePresenterWithAutoshow.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/IBaseDialogMediator.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kBasePresenterWithAutoshowArea = "StartViewManager:";
}

bool BasePresenterWithAutoshow::NeedsToShowView() { return NeedToAutoshow() && canAutoshow_ && !wasShown_; }

void BasePresenterWithAutoshow::Complete() {
  if (wasShown_) {
    Platform::Log::Error(kBasePresenterWithAutoshowArea, "Second show in a row of " + ClassName());
    return;
  }
  wasShown_ = true;
  if (callToComplete_) {
    auto callback = callToComplete_;
    callback(this);
  }
}

bool BasePresenterWithAutoshow::ShowDialogAndCompleteOnClose(const std::shared_ptr<IBaseDialogMediator>& mediator, bool forced) {
  // Its dialog is still on its way or on screen (a badge tapped while the queue brings it): a second
  // one would take the first one's mediator, leaving the dialog in front deaf to its buttons.
  if (BaseDialog* shown = shownMediator_ ? shownMediator_->GetDialog() : nullptr; shown && !shown->IsClosed()) return true;
  if (!mediator) {
    Complete();
    return false;
  }
  shownMediator_ = mediator;
  if (forced) {
    mediator->ShowForcedDialog();
  } else {
    mediator->ShowDialog();
  }
  BaseDialog* dialog = mediator->GetDialog();
  if (!dialog) {
    Platform::Log::Warning(kBasePresenterWithAutoshowArea, ClassName() + " had no dialog to show; completed at once");
    Complete();
    return false;
  }
  // The dialog is gone once it has closed and hidden, or when a scene switch cleared it: either way
  // there is nothing more to wait for.
  std::weak_ptr<bool> alive = alive_;
  dialog->onDisappearAnimationCompleted.Add([this, alive](BaseDialog* d) {
    if (auto a = alive.lock(); a && *a && d && d->IsClosed() && !WasShown()) Complete();
  });
  dialog->onDestroyed.Add([this, alive] {
    if (auto a = alive.lock(); a && *a && !WasShown()) Complete();
  });
  return true;
}

EmptyPresenter::EmptyPresenter(float seconds) : seconds_(seconds) {}

EmptyPresenter::~EmptyPresenter() { Destroy(); }

void EmptyPresenter::Show() {
  if (onShow_) onShow_();
  if (!host_) host_ = std::make_unique<Platform::RoutineHost>();
  routine_ = host_->Start(Wait(), "EmptyPresenter.Wait");
}

Platform::Routine EmptyPresenter::Wait() {
  co_await Platform::Seconds{seconds_};
  routine_ = {};
  Complete();
}

void EmptyPresenter::Destroy() {
  routine_.Stop();
  routine_ = {};
}

}  // namespace Tillbrook::Game

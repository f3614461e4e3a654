/*
 * Implements queue steps that open a dialog, bring the HUD back or wait for it, each ending
 * through OnCompleted. The dialog steps listen to events of the dialog or of the dialogs module,
 * while the HUD steps use a routine on a host when they have to wait. Dialogs, screens and the HUD
 * are reached through handles that are resolved at each use, since they can disappear while a step
 * is waiting. Subscriptions and routines are ended both in DoDestroy and in the destructor, so a
 * step that is released without being destroyed first also lets go of them.
 */
#include "ui/framework/DialogAnimations.h"

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UIHideManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
// Gives an empty handle for null, so HandleOf is asked only about a real component.
template <class T>
Platform::Handle<T> HandleOrNone(T* component) {
  return component ? Platform::SceneObject::HandleOf(component) : Platform::Handle<T>();
}

// A given host that is still alive wins, then the application's routine manager; with neither, the
// result is an empty handle.
RoutineHostHandle ApplicationHost(RoutineHostHandle given) {
  if (given.get()) return given;
  if (auto* routines = UiServices::routineManager.get()) return HostOf(routines);
  return {};
}
}  // namespace

// ---- ShowDialogAnimation ----

ShowDialogAnimation::ShowDialogAnimation(Data data)
    : completeOnAppear_(data.completeOnAppear),
      mediator_(std::move(data.mediator)),
      onAppearCallback_(std::move(data.onAppearCallback)),
      onDisappearCallback_(std::move(data.onDisappearCallback)),
      onStartCallback_(std::move(data.onStartCallback)),
      forced_(data.forced),
      debugFrom_(std::move(data.debugFrom)) {}

// The handlers on the dialog capture this step by raw pointer, so they must be removed before it
// dies.
ShowDialogAnimation::~ShowDialogAnimation() { Unsubscribe(); }

void ShowDialogAnimation::OnInitialStart() {
  if (!mediator_) {
    Platform::Log::Error("BugTracker:", "ShowDialogAnimation.OnInitialStart: mediator from " + debugFrom_ + " is null!");
    OnCompleted();
    return;
  }
  if (forced_)
    mediator_->ShowForcedDialog();
  else
    mediator_->ShowDialog();
  // The mediator is tested again because showing the dialog can run code that destroys this step,
  // and DoDestroy clears the pointer. Without a dialog there would be no event to wait for, so the
  // step completes at once.
  BaseDialog* dialog = mediator_ ? mediator_->GetDialog() : nullptr;
  if (!dialog) {
    OnCompleted();
    return;
  }
  if (onStartCallback_) onStartCallback_();
  // The start callback may destroy this step. Subscribing after that would put handlers on the
  // dialog when the cleanup in DoDestroy has already run.
  if (IsDestroyed()) return;
  dialog_ = Platform::SceneObject::HandleOf(dialog);
  appearId_ = dialog->onAppearAnimationCompleted.Add([this](BaseDialog* d) { OnAppearAnimationCompleted(d); });
  disappearId_ = dialog->onDisappearAnimationCompleted.Add([this](BaseDialog* d) { OnDisappearAnimationCompleted(d); });
}

bool ShowDialogAnimation::DialogClosed() const {
  BaseDialog* dialog = mediator_ ? mediator_->GetDialog() : nullptr;
  // The mediator may no longer give its dialog, so the one remembered at the start is the
  // fallback. With neither, the answer is false, and a disappearance is then not taken for a
  // close.
  if (!dialog) dialog = dialog_.get();
  return dialog && dialog->IsClosed();
}

void ShowDialogAnimation::OnAppearAnimationCompleted(BaseDialog*) {
  // A dialog closed before its appear animation ended does not count as having appeared.
  if (DialogClosed()) return;
  OnAppear();
  if (completeOnAppear_) OnCompleted();
}

void ShowDialogAnimation::OnDisappearAnimationCompleted(BaseDialog*) {
  // A dialog that steps aside for a forced one disappears without being closed: keep waiting.
  if (!DialogClosed()) return;
  OnDisappear();
  if (!completeOnAppear_) OnCompleted();
}

void ShowDialogAnimation::Unsubscribe() {
  if (BaseDialog* dialog = dialog_.get()) {
    if (appearId_) dialog->onAppearAnimationCompleted.Remove(appearId_);
    if (disappearId_) dialog->onDisappearAnimationCompleted.Remove(disappearId_);
  }
  // Zero marks no subscription, so calling this again, as the destructor does after DoDestroy, has
  // no effect.
  appearId_ = disappearId_ = 0;
  dialog_.reset();
}

void ShowDialogAnimation::DoDestroy() {
  BaseAnimation::DoDestroy();
  // Done before the mediator is destroyed, so events the dialog raises while being torn down no
  // longer reach this step.
  Unsubscribe();
  if (mediator_) mediator_->Destroy();
  mediator_.reset();
  onAppearCallback_ = nullptr;
  onDisappearCallback_ = nullptr;
}

// ---- ShowQueuedDialogAnimation ----

ShowQueuedDialogAnimation::ShowQueuedDialogAnimation(Data data, DialogsManager* dialogsManager)
    : ShowDialogAnimation(std::move(data)),
      dialogsManager_(HandleOrNone(dialogsManager ? dialogsManager : UiServices::dialogsManager.get())) {
  // Subscribed at construction, not at start, so this step can complete on a hidden event even
  // before its own dialog is opened.
  if (auto* dialogs = dialogsManager_.get()) hiddenId_ = dialogs->DialogHiddenEvent.Add([this] { OnDialogHidden(); });
}

ShowQueuedDialogAnimation::~ShowQueuedDialogAnimation() {
  if (auto* dialogs = dialogsManager_.get(); dialogs && hiddenId_) dialogs->DialogHiddenEvent.Remove(hiddenId_);
}

// Neither override calls OnCompleted, so completeOnAppear has no influence on their behaviour;
// they only pass the moment on to the callbacks.
void ShowQueuedDialogAnimation::OnAppearAnimationCompleted(BaseDialog*) {
  if (!DialogClosed()) OnAppear();
}

void ShowQueuedDialogAnimation::OnDisappearAnimationCompleted(BaseDialog*) {
  if (DialogClosed()) OnDisappear();
}

void ShowQueuedDialogAnimation::OnDialogHidden() {
  auto* dialogs = dialogsManager_.get();
  // The event comes for whichever dialog was hidden. With two still queued nothing happens; once
  // the queue is empty the step completes.
  if (dialogs && dialogs->GetDialoguesInQueue().empty()) OnCompleted();
}

void ShowQueuedDialogAnimation::DoDestroy() {
  ShowDialogAnimation::DoDestroy();
  if (auto* dialogs = dialogsManager_.get(); dialogs && hiddenId_) dialogs->DialogHiddenEvent.Remove(hiddenId_);
  hiddenId_ = 0;
}

// ---- ShowUiAnimation ----

ShowUiAnimation::ShowUiAnimation(Data data, DialogsManager* dialogsManager, ScreenManager* screenManager, RoutineHostHandle host)
    : data_(data),
      dialogsManager_(HandleOrNone(dialogsManager ? dialogsManager : UiServices::dialogsManager.get())),
      screenManager_(HandleOrNone(screenManager ? screenManager : UiServices::screenManager.get())),
      host_(ApplicationHost(std::move(host))) {}

ShowUiAnimation::~ShowUiAnimation() { routine_.Stop(); }

void ShowUiAnimation::OnInitialStart() {
  if (auto* dialogs = dialogsManager_.get();
      dialogs && (dialogs->CheckLockScreenConditions() || dialogs->IsAnyActiveDialogAvailable())) {
    // With a dialog up or the screen locked, the step ends without touching the HUD, so the queue
    // moves on.
    OnCompleted();
    return;
  }
  if (auto* screens = screenManager_.get())
    if (BaseScreen* screen = screens->ActiveScreen()) screen->EnableHideUiManager(true);
  if (data_.delaySeconds > 0) {
    routine_ = StartOnHost(host_, ShowLater());
    // If the routine is running or has already completed the step, the rest is its task. Otherwise
    // it could not do the work, and the HUD is shown right away without the delay.
    if (routine_.IsRunning() || Completed()) return;
  }
  ShowNow();
  OnCompleted();
}

void ShowUiAnimation::ShowNow() {
  // The active screen is looked up at this moment, so after a delay it is the screen then active
  // whose HUD appears, not the one from the start.
  if (auto* screens = screenManager_.get())
    if (BaseScreen* screen = screens->ActiveScreen()) screen->ShowUI("", true);
}

Platform::Routine ShowUiAnimation::ShowLater() {
  // Holds a shared reference in the routine's frame, so the members are still valid when it
  // resumes after the delay.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{data_.delaySeconds};
  // A step destroyed during the delay neither shows the HUD nor completes.
  if (IsDestroyed()) co_return;
  ShowNow();
  OnCompleted();
}

void ShowUiAnimation::DoDestroy() {
  routine_.Stop();
  BaseAnimation::DoDestroy();
}

// ---- WaitForUI ----

WaitForUI::WaitForUI(Platform::Handle<UIHideManager> uiHideManager, ActionManager* actionManager, DialogsManager* dialogsManager,
                     RoutineHostHandle host)
    : uiHideManager_(std::move(uiHideManager)),
      actionManager_(actionManager ? actionManager : UiServices::mainActionManager.get()),
      dialogsManager_(HandleOrNone(dialogsManager ? dialogsManager : UiServices::dialogsManager.get())),
      host_(ApplicationHost(std::move(host))) {}

WaitForUI::~WaitForUI() { routine_.Stop(); }

void WaitForUI::OnInitialStart() {
  // Without an earlier step that will show the HUD, waiting for it could hold up the queue, so
  // this one completes immediately.
  if (!actionManager_ || !actionManager_->GetExistActionABeforeBOrder({FXAction::SHOW_UI}, {FXAction::WAIT_FOR_UI})) {
    OnCompleted();
    return;
  }
  auto* dialogs = dialogsManager_.get();
  UIHideManager* hud = uiHideManager_.get();
  const bool dialogUp = dialogs && (dialogs->CheckLockScreenConditions() || dialogs->IsAnyActiveDialogAvailable());
  // A dialog that is up is reason enough to wait, even while the HUD is hidden. A HUD already
  // shown also leads into the routine, which then ends after one frame.
  if (!dialogUp && !(hud && (hud->IsShown || hud->IsShowing))) {
    OnCompleted();
    return;
  }
  routine_ = StartOnHost(host_, Wait());
}

Platform::Routine WaitForUI::Wait() {
  const auto self = weak_from_this().lock();
  while (true) {
    co_await Platform::NextFrame{};
    if (IsDestroyed()) co_return;
    UIHideManager* hud = uiHideManager_.get();
    // Polled once a frame. A HUD that is still on its way in does not end the wait; only a fully
    // shown one does.
    if (hud && hud->IsShown) break;
  }
  OnCompleted();
}

void WaitForUI::DoDestroy() {
  routine_.Stop();
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

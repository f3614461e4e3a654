/*
 * Queue animations that show a dialog, bring up the screen's UI, or hold the queue until that UI
 * is visible. The dialog animations start a mediator's dialog and then live on events: their own
 * dialog's appear and disappear, or the dialogs manager's hidden event for the queued kind. The UI
 * animations run a routine on a host and complete from it, or at once when there is nothing to
 * wait for. Callbacks and routines can outlast the animation's use, so destruction unsubscribes
 * and stops them.
 */
#include "game/animation/DialogAnimations.h"

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "ui/views/FXAction.h"
#include "platform/engine/Log.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/framework/UiServices.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UIHideManager.h"

namespace Tillbrook::Game {

namespace {
// Lets a null pointer become an empty handle, so HandleOf is not called on null.
template <class T>
Platform::Handle<T> HandleOrNone(T* component) {
  return component ? Platform::SceneObject::HandleOf(component) : Platform::Handle<T>();
}

// A live host from the caller wins, then the application's routine manager; with neither, the
// result is an empty handle.
RoutineHostHandle ApplicationHost(RoutineHostHandle given) {
  if (given.get()) return given;
  if (auto* routines = UiServices::routineManager.get()) return HostOf(routines);
  return {};
}
}  // namespace

// ---- ShowDialogAnimation ----

ShowDialogAnimation::ShowDialogAnimation(Data data)
    : _completeOnAppear(data.completeOnAppear),
      _mediator(std::move(data.mediator)),
      _onAppearCallback(std::move(data.onAppearCallback)),
      _onDisappearCallback(std::move(data.onDisappearCallback)),
      _onStartCallback(std::move(data.onStartCallback)),
      _forced(data.forced),
      _debugFrom(std::move(data.debugFrom)) {}

// The dialog's listeners capture a raw this, so they must be gone before the object is, even if
// DoDestroy did not run.
ShowDialogAnimation::~ShowDialogAnimation() { Unsubscribe(); }

void ShowDialogAnimation::OnInitialStart() {
  if (!_mediator) {
    Platform::Log::Error("BugTracker:", "ShowDialogAnimation.OnInitialStart: mediator from " + _debugFrom + " is null!");
    OnCompleted();
    return;
  }
  if (_forced)
    _mediator->ShowForcedDialog();
  else
    _mediator->ShowDialog();
  // The mediator is tested again because showing the dialog can run other code, and DoDestroy
  // resets this pointer.
  BaseDialog* dialog = _mediator ? _mediator->GetDialog() : nullptr;
  if (!dialog) {
    OnCompleted();
    return;
  }
  if (_onStartCallback) _onStartCallback();
  // The start callback may destroy this animation. Subscribing after that would leave listeners on
  // a dialog whose mediator has been released.
  if (IsDestroyed()) return;
  _dialog = Platform::SceneObject::HandleOf(dialog);
  _appearId = dialog->onAppearAnimationCompleted.Add([this](BaseDialog* d) { OnAppearAnimationCompleted(d); });
  _disappearId = dialog->onDisappearAnimationCompleted.Add([this](BaseDialog* d) { OnDisappearAnimationCompleted(d); });
}

// Asks the mediator first and falls back on the handle kept from the start, for when the mediator
// no longer gives a dialog. With no dialog from either, the answer is false.
bool ShowDialogAnimation::DialogClosed() const {
  BaseDialog* dialog = _mediator ? _mediator->GetDialog() : nullptr;
  if (!dialog) dialog = _dialog.get();
  return dialog && dialog->IsClosed();
}

// An appear event from a dialog that is already closed is ignored. Otherwise the flag decides
// which event completes the animation: true means here, false means after the dialog has closed
// and disappeared.
void ShowDialogAnimation::OnAppearAnimationCompleted(BaseDialog*) {
  if (DialogClosed()) return;
  OnAppear();
  if (_completeOnAppear) OnCompleted();
}

void ShowDialogAnimation::OnDisappearAnimationCompleted(BaseDialog*) {
  // A dialog that steps aside for a forced one disappears without being closed: keep waiting.
  if (!DialogClosed()) return;
  OnDisappear();
  if (!_completeOnAppear) OnCompleted();
}

// Can be called repeatedly: ids go back to 0, which stands for no subscription, and the handle is
// emptied. Both DoDestroy and the destructor rely on that.
void ShowDialogAnimation::Unsubscribe() {
  if (BaseDialog* dialog = _dialog.get()) {
    if (_appearId) dialog->onAppearAnimationCompleted.Remove(_appearId);
    if (_disappearId) dialog->onDisappearAnimationCompleted.Remove(_disappearId);
  }
  _appearId = _disappearId = 0;
  _dialog.reset();
}

void ShowDialogAnimation::DoDestroy() {
  BaseAnimation::DoDestroy();
  // Unsubscribing comes before the mediator is destroyed, so events the dialog raises on its way
  // out do not reach this half-destroyed animation.
  Unsubscribe();
  if (_mediator) _mediator->Destroy();
  _mediator.reset();
  _onAppearCallback = nullptr;
  _onDisappearCallback = nullptr;
}

// ---- ShowQueuedDialogAnimation ----

ShowQueuedDialogAnimation::ShowQueuedDialogAnimation(Data data, DialogsManager* dialogsManager)
    : ShowDialogAnimation(std::move(data)), _dialogsManager(HandleOrNone(dialogsManager ? dialogsManager : UiServices::dialogsManager.get())) {
  // Completion hangs on the manager's event rather than on this animation's own dialog, so the
  // subscription is separate from those made in the base class.
  if (auto* dialogs = _dialogsManager.get()) _hiddenId = dialogs->DialogHiddenEvent.Add([this] { OnDialogHidden(); });
}

ShowQueuedDialogAnimation::~ShowQueuedDialogAnimation() {
  if (auto* dialogs = _dialogsManager.get(); dialogs && _hiddenId) dialogs->DialogHiddenEvent.Remove(_hiddenId);
}

// The two overrides report appear and disappear but do not complete, so the completeOnAppear flag
// has no effect in this class.
void ShowQueuedDialogAnimation::OnAppearAnimationCompleted(BaseDialog*) {
  if (!DialogClosed()) OnAppear();
}

void ShowQueuedDialogAnimation::OnDisappearAnimationCompleted(BaseDialog*) {
  if (DialogClosed()) OnDisappear();
}

// Hiding one dialog is not enough: while others remain in the queue the animation goes on, and the
// hidden event that finds the queue empty completes it.
void ShowQueuedDialogAnimation::OnDialogHidden() {
  auto* dialogs = _dialogsManager.get();
  if (dialogs && dialogs->GetDialoguesInQueue().empty()) OnCompleted();
}

void ShowQueuedDialogAnimation::DoDestroy() {
  ShowDialogAnimation::DoDestroy();
  if (auto* dialogs = _dialogsManager.get(); dialogs && _hiddenId) dialogs->DialogHiddenEvent.Remove(_hiddenId);
  // Zeroing the id keeps the destructor from removing the same subscription again.
  _hiddenId = 0;
}

// ---- ShowUiAnimation ----

ShowUiAnimation::ShowUiAnimation(Data data, DialogsManager* dialogsManager, ScreenManager* screenManager,
                                 RoutineHostHandle host)
    : _data(data),
      _dialogsManager(HandleOrNone(dialogsManager ? dialogsManager : UiServices::dialogsManager.get())),
      _screenManager(HandleOrNone(screenManager ? screenManager : UiServices::screenManager.get())),
      _host(ApplicationHost(std::move(host))) {}

ShowUiAnimation::~ShowUiAnimation() { _routine.Stop(); }

void ShowUiAnimation::OnInitialStart() {
  // With the screen locked or a dialog active, the UI is left as it is and the queue moves on
  // without waiting.
  if (auto* dialogs = _dialogsManager.get(); dialogs && (dialogs->CheckLockScreenConditions() || dialogs->IsAnyActiveDialogAvailable())) {
    OnCompleted();
    return;
  }
  if (auto* screens = _screenManager.get())
    if (BaseScreen* screen = screens->ActiveScreen()) screen->EnableHideUiManager(true);
  if (_data.delaySeconds > 0) {
    _routine = StartOnHost(_host, ShowLater());
    // Returns if the delay is running or the routine has already finished the job. If the routine
    // did not start, control falls through and the UI is shown without the delay.
    if (_routine.IsRunning() || Completed()) return;
  }
  ShowNow();
  OnCompleted();
}

void ShowUiAnimation::ShowNow() {
  if (auto* screens = _screenManager.get())
    if (BaseScreen* screen = screens->ActiveScreen()) screen->ShowUI("", true);
}

Platform::Routine ShowUiAnimation::ShowLater() {
  // The local pointer keeps the animation alive while the routine is suspended. It may still be
  // destroyed in the meantime, hence the check after the wait.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{_data.delaySeconds};
  if (IsDestroyed()) co_return;
  ShowNow();
  OnCompleted();
}

void ShowUiAnimation::DoDestroy() {
  _routine.Stop();
  BaseAnimation::DoDestroy();
}

// ---- WaitForUI ----

WaitForUI::WaitForUI(Platform::Handle<UIHideManager> uiHideManager, ActionManager* actionManager,
                     DialogsManager* dialogsManager, RoutineHostHandle host)
    : _uiHideManager(std::move(uiHideManager)),
      _actionManager(actionManager ? actionManager : UiServices::mainActionManager.get()),
      _dialogsManager(HandleOrNone(dialogsManager ? dialogsManager : UiServices::dialogsManager.get())),
      _host(ApplicationHost(std::move(host))) {}

WaitForUI::~WaitForUI() { _routine.Stop(); }

void WaitForUI::OnInitialStart() {
  // Waiting makes sense only if a SHOW_UI action comes before this one in the queue; otherwise
  // nothing there would bring the UI up.
  if (!_actionManager || !_actionManager->GetExistActionABeforeBOrder({FXAction::SHOW_UI}, {FXAction::WAIT_FOR_UI})) {
    OnCompleted();
    return;
  }
  auto* dialogs = _dialogsManager.get();
  UIHideManager* hud = _uiHideManager.get();
  const bool dialogUp = dialogs && (dialogs->CheckLockScreenConditions() || dialogs->IsAnyActiveDialogAvailable());
  // Without a dialog, a UI that is neither shown nor on its way completes at once. A dialog on
  // screen leads to the wait even if the UI is hidden at the moment.
  if (!dialogUp && !(hud && (hud->IsShown || hud->IsShowing))) {
    OnCompleted();
    return;
  }
  _routine = StartOnHost(_host, Wait());
}

Platform::Routine WaitForUI::Wait() {
  const auto self = weak_from_this().lock();
  // Polls once a frame, so even a UI that is already shown costs one frame. IsShowing does not end
  // the wait, only IsShown does, and there is no time limit: a UI that stays hidden holds this
  // animation until it is destroyed.
  while (true) {
    co_await Platform::NextFrame{};
    if (IsDestroyed()) co_return;
    UIHideManager* hud = _uiHideManager.get();
    if (hud && hud->IsShown) break;
  }
  OnCompleted();
}

void WaitForUI::DoDestroy() {
  // The routine is stopped first, so it cannot resume while the base class is being torn down.
  _routine.Stop();
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

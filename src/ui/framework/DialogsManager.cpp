/*
 * Runs a dialog's life from request to destruction. A request makes an inactive view, adds it to
 * one of two lists and, when its turn comes, makes it currentDialog_ and starts DelayShow, which
 * opens it at the end of the frame. A completed job leads to HideDialog, and the end of the
 * disappear animation to DoHideDialog, which destroys the view and brings up the next. The lists,
 * currentDialog_, the pending show steps and the event wiring all refer to the same dialogs, so a
 * change to one has to keep the others in step.
 */
#include "ui/framework/DialogsManager.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kDialogsManagerArea = "DialogsManager:";

// An object marked for destruction can still be reached through its handle, so a non-null handle
// alone does not prove that the dialog is usable.
bool Live(const Platform::Handle<BaseDialog>& h) {
  BaseDialog* d = h.get();
  return d && !d->gameObject().IsDestroyPending();
}

Platform::Camera* MainCamera() { return UiServices::mainCamera.get(); }
Platform::Camera* SnapshotCamera() { return UiServices::snapshotCamera.get(); }

BaseScreen* ActiveScreen() {
  auto* screens = UiServices::screenManager.get();
  return screens ? screens->ActiveScreen() : nullptr;
}

}  // namespace

DialogsManager::DialogsManager() : factory(std::make_shared<DialogFactory>()) {}

DialogsManager::~DialogsManager() = default;

Platform::Camera* DialogsManager::CurrentCamera() const { return currentCamera_.get(); }

void DialogsManager::SetSnapshot(DialogShadow* shadow) { snapshot_ = Platform::SceneObject::HandleOf(shadow); }
void DialogsManager::SetInactiveDialogsContainer(Platform::SceneObject* container) {
  inactiveDialogsContainer_ = container ? container->handle() : Platform::Handle<Platform::SceneObject>();
}
DialogShadow* DialogsManager::snapshot() const { return snapshot_.get(); }
Platform::SceneObject* DialogsManager::inactiveDialogsContainer() const { return inactiveDialogsContainer_.get(); }

Platform::Routine DialogsManager::Init() {
  // This only drops the handles; destroying the dialogs is the work of Clear.
  dialogs_.clear();
  forceDialogs_.clear();
  if (DialogShadow* shadow = snapshot_.get()) {
    if (DialogButton* button = shadow->button.get()) {
      // A repeated Init replaces the handler instead of adding a second one, so one tap is
      // reported once. The backdrop has to be set before Init for taps to be heard.
      if (shadowClick_) button->OnClicked.Remove(shadowClick_);
      shadowClick_ = button->OnClicked.Add([this](const std::string& action) { OnShadowClicked(action); });
    }
  }
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

// ---- making dialogs ----

void DialogsManager::RecordCreateFailure(const std::string& name) {
  // The error log of the game (BugTracker) joins with the device services; until then the record
  // goes to the log, where it is just as visible.
  Platform::Log::Error(kDialogsManagerArea, "Fail to create dialog : " + name);
}

BaseDialog* DialogsManager::MakeDialog(const std::string& name) {
  // The view is built under the manager's own object; SetCurrentDialog or MoveToInactiveContainer
  // settles its place afterwards.
  BaseDialog* dialog = factory ? factory->CreateDialog(name, &gameObject()) : nullptr;
  if (!dialog) {
    RecordCreateFailure(name);
    return nullptr;
  }
  // A view shows only in the last step of its show step.
  dialog->gameObject().SetActive(false);
  return dialog;
}

BaseDialog* DialogsManager::CloneTemplate(const Corvanta::Core::ResourceManagement::ObjectTemplate& dialogTemplate) {
  auto root = dialogTemplate.Instantiate(&gameObject());
  BaseDialog* dialog = root ? root->GetComponent<BaseDialog>() : nullptr;
  if (!dialog) {
    // A root without a dialog view is already in the scene, so it is destroyed here before the
    // failure is reported.
    if (root) Platform::SceneObject::Destroy(root.get());
    RecordCreateFailure(dialogTemplate.name);
    return nullptr;
  }
  dialog->gameObject().SetActive(false);
  return dialog;
}

// The dialog enters its list before it is shown and stays there while on screen, until it closes.
// The counts therefore include the shown dialog, and a dialog pushed aside by a forced one keeps
// its place.
void DialogsManager::AddQueued(BaseDialog* dialog) {
  dialogs_.push_back(Platform::SceneObject::HandleOf(dialog));
  DoShowDialog(dialog);
}

void DialogsManager::AddForced(BaseDialog* dialog) {
  forceDialogs_.push_back(Platform::SceneObject::HandleOf(dialog));
  DoShowForceDialog(dialog);
}

// ---- lists ----

bool DialogsManager::Exists(const BaseDialog* dialog) const {
  if (!dialog) return false;
  for (const auto* list : {&dialogs_, &forceDialogs_})
    for (const auto& h : *list)
      if (h.get() == dialog) return Live(h);
  return Live(currentDialog_) && currentDialog_.get() == dialog;
}

bool DialogsManager::Holds(const std::vector<Platform::Handle<BaseDialog>>& list, const BaseDialog* dialog) {
  return std::any_of(list.begin(), list.end(), [dialog](const auto& h) { return h.get() == dialog; });
}

// Removes the first match and reports whether there was one, so callers can try the forced list
// and then fall back to the queue. Handles are compared without Live, so a dialog already being
// destroyed is found too.
bool DialogsManager::Erase(std::vector<Platform::Handle<BaseDialog>>& list, const BaseDialog* dialog) {
  auto it = std::find_if(list.begin(), list.end(), [dialog](const auto& h) { return h.get() == dialog; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void DialogsManager::Compact() {
  // A dialog destroyed behind the manager's back (its scene went) counts as none.
  auto dead = [](const Platform::Handle<BaseDialog>& h) { return !Live(h); };
  dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(), dead), dialogs_.end());
  forceDialogs_.erase(std::remove_if(forceDialogs_.begin(), forceDialogs_.end(), dead), forceDialogs_.end());
}

// Counts live entries only, as a const method cannot call Compact first.
size_t DialogsManager::QueuedCount() const { return static_cast<size_t>(std::count_if(dialogs_.begin(), dialogs_.end(), Live)); }
size_t DialogsManager::ForcedCount() const {
  return static_cast<size_t>(std::count_if(forceDialogs_.begin(), forceDialogs_.end(), Live));
}

// True from RestartPendingShow until DelayShow drops its entry just before opening the view.
// DoShowForceDialog uses this to tell a dialog that has not opened yet from one on screen.
bool DialogsManager::HasPendingShow(const BaseDialog* dialog) const {
  auto it = routineShowDialogs_.find(dialog);
  return it != routineShowDialogs_.end() && it->second.IsRunning();
}

BaseDialog* DialogsManager::GetCurrentDialog() const { return Live(currentDialog_) ? currentDialog_.get() : nullptr; }

bool DialogsManager::IsAnyDialogUpOrWaiting() const { return GetCurrentDialog() || QueuedCount() + ForcedCount() > 0; }

Platform::Subscription DialogsManager::WhenNoDialogs(std::function<void()> then) {
  if (!IsAnyDialogUpOrWaiting()) {
    if (then) then();
    return {};
  }
  // Heard as each dialog has gone, before the next one waiting takes its turn: the lists still
  // hold that one then.
  auto pending = std::make_shared<std::function<void()>>(std::move(then));
  return DialogHiddenEvent.Subscribe([this, pending] {
    // The event comes after each closed dialog, so the call is held back while others remain. With
    // two dialogs listed, the first closing is ignored and the second runs the callback.
    if (!*pending || IsAnyDialogUpOrWaiting()) return;
    // Emptied before the call, so dialogs opened and closed by the callback itself cannot run it a
    // second time.
    auto call = std::exchange(*pending, nullptr);
    call();
  });
}

// The shown dialog counts as one of the two: one listed dialog gives false, one shown with one
// behind it gives true.
bool DialogsManager::CheckLockScreenConditions() const { return QueuedCount() + ForcedCount() >= 2; }

std::string DialogsManager::CurrentDialogType() const {
  BaseDialog* d = GetCurrentDialog();
  return d && Live(currentDialog_) ? d->ClassName() : std::string();
}

std::vector<std::string> DialogsManager::GetDialoguesInQueue() const {
  std::vector<std::string> names;
  for (const auto& h : forceDialogs_)
    if (Live(h)) names.push_back(h->ClassName());
  for (const auto& h : dialogs_)
    if (Live(h)) names.push_back(h->ClassName());
  return names;
}

void DialogsManager::SetCamera(Platform::Camera* camera) {
  currentCamera_ = Platform::SceneObject::HandleOf(camera);
  // SetCanvas only stores the canvas, so it has to come before SetCamera; otherwise the canvas
  // keeps its old render mode and camera.
  if (Platform::Canvas* canvas = canvas_.get()) {
    canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    // The camera keeps drawing the dialogs while the backdrop's picture stands for the rest.
    canvas->gameObject().SetLayer(DialogShadow::kLayerDialogs);
  }
}

void DialogsManager::SetCanvas(Platform::Canvas* canvas) { canvas_ = Platform::SceneObject::HandleOf(canvas); }

// ---- showing ----

void DialogsManager::DoShowDialog(BaseDialog* dialog) {
  Compact();
  // Already current: restarting its show step would open it twice.
  if (currentDialog_.get() == dialog && Live(currentDialog_)) return;
  if (Live(currentDialog_)) {
    // It waits in its list, parked.
    MoveToInactiveContainer(dialog);
    return;
  }
  SetCurrentDialog(dialog);
  RestartPendingShow(dialog);
}

void DialogsManager::DoShowForceDialog(BaseDialog* dialog) {
  Compact();
  if (currentDialog_.get() == dialog && Live(currentDialog_)) return;
  if (Live(currentDialog_)) {
    BaseDialog* current = currentDialog_.get();
    if (current->IsClosed()) {
      // Closing already: a parked dialog does not animate, so its disappear would never end and a
      // closed dialog can never be closed again. Finish it now, as its disappear completion would.
      FinishClosedDialog(current);
    } else if (HasPendingShow(current)) {
      // Its show has not run yet (requested in this frame, or about to come back after a forced
      // dialog): hiding it now would mark it closed before it ever opened. Cancel the pending show
      // and let it wait in its list as it is; it shows normally after the forced dialog.
      CancelPendingShow(current);
    } else {
      // Hidden and waiting; the manager does not listen to this disappear: the dialog stays in its
      // list and comes back with TryShowPreviousDialog.
      current->Hide();
    }
  }
  // The former current dialog, unless it was finished above, is still listed, so this call also
  // parks it.
  SetCurrentDialog(dialog);
  RestartPendingShow(dialog);
}

void DialogsManager::SetCurrentDialog(BaseDialog* dialog) {
  currentDialog_ = Platform::SceneObject::HandleOf(dialog);
  if (dialog) {
    dialog->gameObject().SetParent(&gameObject(), false);
    // The view becomes active only in the last step of its show step.
    dialog->gameObject().SetActive(false);
  }
  for (const auto* list : {&dialogs_, &forceDialogs_}) {
    // Walks a copy, so the loop stays valid even if moving a dialog changes the list.
    const auto snapshot = *list;
    for (const auto& h : snapshot)
      if (h.get() != dialog && Live(h)) MoveToInactiveContainer(h.get());
  }
  // The matching true is sent by DoHideDialog or FinishClosedDialog when the dialog goes.
  if (dialog && dialog->HideUiUnderDialog()) OnSetUiVisible.Invoke(false);
}

// With a container the dialog is only moved and its own active flag stays as it was; without one
// it is switched off where it is. SetCurrentDialog undoes the move and leaves the view inactive
// for its show step.
void DialogsManager::MoveToInactiveContainer(BaseDialog* dialog) {
  if (!dialog) return;
  if (Platform::SceneObject* container = inactiveDialogsContainer_.get()) {
    dialog->gameObject().SetParent(container, false);
  } else {
    dialog->gameObject().SetActive(false);
  }
}

void DialogsManager::CancelPendingShow(const BaseDialog* dialog) {
  auto it = routineShowDialogs_.find(dialog);
  if (it == routineShowDialogs_.end()) return;
  it->second.Stop();
  routineShowDialogs_.erase(it);
}

// Each dialog has at most one show step: the old one is stopped before its entry is overwritten,
// or both would go on to open the view.
void DialogsManager::RestartPendingShow(BaseDialog* dialog) {
  CancelPendingShow(dialog);
  routineShowDialogs_[dialog] = StartRoutine(DelayShow(Platform::SceneObject::HandleOf(dialog)), "DialogsManager.DelayShow");
}

Platform::Routine DialogsManager::DelayShow(Platform::Handle<BaseDialog> dialog) {
  // 1. The first dialog of a chain with a backdrop prepares the snapshot.
  bool snapshotPrepared = false;
  {
    BaseDialog* current = GetCurrentDialog();
    DialogShadow* shadow = snapshot_.get();
    // An active backdrop was raised by an earlier dialog of the chain and is kept, so it does not
    // fade in again between two dialogs.
    if (current && Live(currentDialog_) && current->SupportDialogShadow() && shadow && !shadow->IsActive()) {
      snapshotPrepared = true;
      if (Platform::Camera* snap = SnapshotCamera()) snap->SetEnabled(true);
      if (auto* activities = UiServices::backgroundActivityManager.get()) activities->SetupWorldCanvases();
    }
  }
  // 2.
  co_await Platform::EndOfFrame{};
  // The dialog may have been destroyed while this step waited for the end of the frame.
  if (!Live(dialog)) {
    routineShowDialogs_.erase(dialog.get());
    co_return;
  }
  // 3. The veil over the screen, which goes on living under it.
  if (snapshotPrepared) {
    // A fade-out still running from the previous chain would end in Drop and switch off the
    // backdrop that is about to be shown.
    snapshotRoutine_.Stop();
    if (DialogShadow* shadow = snapshot_.get()) shadow->Show();
    if (auto* activities = UiServices::backgroundActivityManager.get()) activities->SetupScreenSpaceCanvases();
    if (Platform::Camera* snap = SnapshotCamera()) snap->SetEnabled(false);
  }
  // 4. The screen hides its HUD for this dialog.
  LockScreen();
  // 5. A dialog without backdrop after dialogs with one.
  BaseDialog* current = Live(currentDialog_) ? currentDialog_.get() : nullptr;
  if (current && !current->SupportDialogShadow()) {
    DialogShadow* shadow = snapshot_.get();
    if (shadow && shadow->IsActive()) {
      SetCullingMaskToDefault();
      StartSnapshotHide();
    }
  }
  // 6. Exactly one subscription to the job of the current dialog.
  if (current) {
    auto& w = wiring_[current];
    // A dialog that returns after a forced one passes here again; without this removal its job
    // would be reported twice.
    if (w.jobComplete) current->onJobCompleted.Remove(w.jobComplete);
    w.jobComplete = current->onJobCompleted.Add([this](BaseDialog* d) { OnJobComplete(d); });
  }
  // 7.
  BaseDialog* view = dialog.get();
  // Dropped before Show, so that a forced request made while the view opens finds no pending show
  // and hides the dialog instead of cancelling this step.
  routineShowDialogs_.erase(view);
  view->gameObject().SetActive(true);
  view->Show();
  // Show can run code that closes or removes the dialog, so it is checked again before listeners
  // receive the pointer.
  if (Live(dialog)) DialogShownEvent.Invoke(view);
}

void DialogsManager::LockScreen() {
  BaseScreen* screen = ActiveScreen();
  BaseDialog* current = GetCurrentDialog();
  if (screen) screen->ShowUI(current && Live(currentDialog_) ? current->ClassName() : std::string(), false);
}

// ---- closing ----

void DialogsManager::OnJobComplete(BaseDialog* dialog) {
  if (BaseDialog* current = GetCurrentDialog()) {
    auto it = wiring_.find(current);
    if (it != wiring_.end() && it->second.jobComplete) {
      current->onJobCompleted.Remove(it->second.jobComplete);
      // Zero stands for no handler, which keeps DelayShow and DestroyDialog from removing this one
      // again.
      it->second.jobComplete = 0;
    }
  }
  HideDialog(dialog);
}

void DialogsManager::HideDialog(BaseDialog* dialog) {
  if (!dialog) return;
  // A dialog closed before its show step ran must not open afterwards.
  CancelPendingShow(dialog);
  auto& w = wiring_[dialog];
  if (w.disappear) dialog->onDisappearAnimationCompleted.Remove(w.disappear);
  // Subscribed before Hide, since a hide with nothing to wait for completes at once. DoHideDialog
  // then erases this wiring entry and destroys the dialog, so neither may be used after the Hide
  // call.
  w.disappear = dialog->onDisappearAnimationCompleted.Add([this](BaseDialog* d) { DoHideDialog(d); });
  dialog->Hide();
}

void DialogsManager::DoHideDialog(BaseDialog* dialog) {
  if (!Erase(forceDialogs_, dialog)) Erase(dialogs_, dialog);
  BaseDialog* current = Live(currentDialog_) ? currentDialog_.get() : nullptr;
  if (current && current->HideUiUnderDialog()) OnSetUiVisible.Invoke(true);
  // Compared before DestroyDialog, while the handle still leads to the dialog. If another dialog
  // is current, currentDialog_ is left alone.
  const bool wasCurrent = currentDialog_.get() == dialog;
  DestroyDialog(dialog);
  if (wasCurrent) currentDialog_.reset();
  // Raised after the dialog has left its list and before the next one is brought up, so listeners
  // see exactly what still waits.
  DialogHiddenEvent.Invoke();
  if (!TryShowPreviousDialog() && !CheckLockScreenConditions()) UnlockScreen();
}

// Does the same removal as DoHideDialog but neither picks the next dialog nor unlocks the screen,
// because the forced dialog that called for it takes the place at once.
void DialogsManager::FinishClosedDialog(BaseDialog* dialog) {
  if (!Erase(forceDialogs_, dialog)) Erase(dialogs_, dialog);
  if (dialog->HideUiUnderDialog()) OnSetUiVisible.Invoke(true);
  const bool wasCurrent = currentDialog_.get() == dialog;
  DestroyDialog(dialog);
  if (wasCurrent) currentDialog_.reset();
  DialogHiddenEvent.Invoke();
}

// Forced dialogs return from the back of their list, queued ones from the front. With forced A, B
// and queued C, D the order is B, A, C, D. False means that both lists are empty.
bool DialogsManager::TryShowPreviousDialog() {
  Compact();
  if (!forceDialogs_.empty()) {
    BaseDialog* top = forceDialogs_.back().get();
    top->ShowAfterForced();
    // ShowAfterForced runs the view's own code, so the dialog has to be still alive before it is
    // made current.
    if (Live(forceDialogs_.back())) DoShowForceDialog(top);
    return true;
  }
  if (!dialogs_.empty()) {
    BaseDialog* first = dialogs_.front().get();
    first->ShowAfterForced();
    if (Live(dialogs_.front())) DoShowDialog(first);
    return true;
  }
  return false;
}

void DialogsManager::DestroyDialog(BaseDialog* dialog) {
  if (!dialog) return;
  // The show step and our handlers go first, so nothing raised during the destruction can call
  // back into the manager. Erasing the wiring also matters because its key is a bare address,
  // which a later dialog may be given again.
  CancelPendingShow(dialog);
  auto it = wiring_.find(dialog);
  if (it != wiring_.end()) {
    if (it->second.disappear) dialog->onDisappearAnimationCompleted.Remove(it->second.disappear);
    if (it->second.jobComplete) dialog->onJobCompleted.Remove(it->second.jobComplete);
    wiring_.erase(it);
  }
  // A second call for the same dialog ends here, so its Destroy is not run twice.
  if (dialog->gameObject().IsDestroyPending()) return;
  dialog->Destroy();
  Platform::SceneObject::Destroy(&dialog->gameObject());
}

// currentDialog_ is not reset here; if it pointed to this dialog, Live rejects it from now on and
// GetCurrentDialog returns null.
void DialogsManager::RemoveDialog(BaseDialog* dialog) {
  if (!dialog) return;
  if (!Erase(forceDialogs_, dialog)) Erase(dialogs_, dialog);
  DestroyDialog(dialog);
}

void DialogsManager::Clear() {
  // The list is taken out before its dialogs are destroyed, so code reached from their destruction
  // finds it empty and cannot disturb the loop.
  auto queued = std::move(dialogs_);
  dialogs_.clear();
  for (auto& h : queued)
    if (h) DestroyDialog(h.get());
  auto forced = std::move(forceDialogs_);
  forceDialogs_.clear();
  for (auto& h : forced)
    if (h) DestroyDialog(h.get());
  snapshotRoutine_.Stop();
  // An inactive backdrop does not animate, so the hide started by UnlockScreen below has no fade
  // to wait for.
  if (DialogShadow* shadow = snapshot_.get()) shadow->gameObject().SetActive(false);
  for (auto& [dialog, routine] : routineShowDialogs_) routine.Stop();
  routineShowDialogs_.clear();
  UnlockScreen();
  currentDialog_.reset();
}

void DialogsManager::UnlockScreen() {
  StartSnapshotHide();
  auto* screens = UiServices::screenManager.get();
  // The backdrop goes in any case, but during a scene switch the HUD is left as it is.
  if (screens && screens->SceneSwitchInProcess()) return;
  if (BaseScreen* screen = ActiveScreen()) screen->ShowUI(std::string(), true);
}

void DialogsManager::StartSnapshotHide() {
  snapshotRoutine_.Stop();
  DialogShadow* shadow = snapshot_.get();
  if (!shadow) return;
  if (!snapshotHost_) snapshotHost_ = std::make_unique<Platform::RoutineHost>();
  // The culling mask is restored only after the fade. If the backdrop is not active, Hide ends
  // without the callback and the mask stays untouched.
  snapshotRoutine_ = snapshotHost_->Start(shadow->Hide([this] { SetCullingMaskToDefault(); }), "DialogShadow.Hide");
}

void DialogsManager::SetCullingMaskToDefault() {
  if (Platform::Camera* main = MainCamera()) main->SetCullingMask(kDefaultCullingMask);
}

// ---- backdrop taps ----

void DialogsManager::OnShadowClicked(const std::string&) {
  BaseDialog* current = GetCurrentDialog();
  if (!current || !Live(currentDialog_)) return;
  // The dialog decides what a tap on the backdrop means; it is only handed the way to close
  // itself.
  current->OnShadowClicked([this](BaseDialog* d) { HideOnAppear(d); });
}

// Asks the dialog to close instead of calling HideDialog, so the view can handle the request
// itself.
void DialogsManager::HideOnAppear(BaseDialog* dialog) {
  if (dialog) dialog->RequestToClose(false);
}

}  // namespace Tillbrook::Game

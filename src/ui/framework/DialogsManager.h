#pragma once
// Every popup of the game is shown by this module. A mediator asks for a dialog by template name with
// a data record; the manager makes the view, puts it in one of two lists and shows exactly one dialog
// at a time. Normal requests wait in a queue, first come first shown. Forced requests are shown at
// once over the dialog on screen, which is hidden and waits; after a dialog closes, the newest forced
// dialog still waiting returns first, then the oldest queued one. While dialogs are shown the screen
// is dimmed by a backdrop (one per chain of dialogs) under which it lives on, the active screen hides its HUD,
// and when the last dialog has gone the backdrop fades out and the HUD comes back.
//
// Three situations the plain rules would leave stuck are finished here instead:
//  - a forced request that arrives before a queued dialog has started showing (same frame) parks
//    that dialog as it is, not closed, with its pending show cancelled; it shows normally later;
//  - a forced request that arrives while the current dialog is already closed and playing its
//    disappear animation finishes that dialog at once (removed and destroyed), since a parked dialog
//    does not animate and a closed one could never be closed again;
//  - a hide with nothing to wait for completes at once (see BaseDialog).
// A template whose view is not of the requested class fails like a missing template: an error is
// recorded and the request returns nothing; nothing is thrown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogFactory.h"

namespace Platform {
class Camera;
class Canvas;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogShadow;

class DialogsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr int LAYER_OF_3D_OBJECTS = 12;
  // Every layer but LAYER_OF_3D_OBJECTS (0xFFFFEFFF).
  static constexpr int32_t kDefaultCullingMask = -4097;

  DialogsManager();
  ~DialogsManager() override;

  Platform::Camera* CurrentCamera() const;
  std::shared_ptr<DialogFactory> factory;

  Platform::Event<bool> OnSetUiVisible;
  Platform::Event<> DialogHiddenEvent;
  // Raised when a dialog's show step has shown it (headless runs say so in words).
  Platform::Event<BaseDialog*> DialogShownEvent;

  // Scene wiring: the backdrop (a child of the manager's object) and the node under which waiting
  // dialogs are parked.
  void SetSnapshot(DialogShadow* shadow);
  void SetInactiveDialogsContainer(Platform::SceneObject* container);
  DialogShadow* snapshot() const;
  Platform::SceneObject* inactiveDialogsContainer() const;

  Platform::Routine Init() override;

  // Queued request: the dialog waits for its turn; nothing when it could not be made.
  template <class TDialog, class TData>
  TDialog* ShowDialog(const std::string& name, TData data);
  // The same with a template object given directly: the template is cloned under the manager.
  template <class TDialog, class TData>
  TDialog* ShowDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& dialogTemplate, TData data);
  // Forced request: shown at once over the dialog on screen.
  template <class TDialog, class TData>
  TDialog* ShowForceDialog(const std::string& name, TData data);

  void HideDialog(BaseDialog* dialog);
  // Takes a dialog out of its list and destroys it at once, without running the queue.
  void RemoveDialog(BaseDialog* dialog);
  // Destroys every dialog of both lists and resets the manager (a screen's set-up does this).
  void Clear();
  // Fades the backdrop out and gives the active screen its HUD back.
  void UnlockScreen();
  // Another dialog waits behind the one on screen (two or more in the lists together).
  bool CheckLockScreenConditions() const;
  bool IsAnyActiveDialogAvailable() const { return GetCurrentDialog() != nullptr; }
  // A dialog is up (appearing, shown, or leaving: a closing dialog, one flying to its badge among
  // them, stays the current one until its disappear animation has ended) or waits for its turn.
  // What is drawn over the screen at rest (a tip at a HUD badge) waits until this is over.
  bool IsAnyDialogUpOrWaiting() const;
  // Calls `then` once no dialog is up, leaving or waiting: at once when none is, else when the last
  // one has gone. Dropping the subscription cancels the call.
  [[nodiscard]] Platform::Subscription WhenNoDialogs(std::function<void()> then);
  BaseDialog* GetCurrentDialog() const;
  std::string CurrentDialogType() const;
  // Class names of the forced stack, then of the queue, in list order.
  std::vector<std::string> GetDialoguesInQueue() const;
  // The camera that draws the dialogs canvas; the canvas becomes screen space drawn by it.
  void SetCamera(Platform::Camera* camera);
  void SetCanvas(Platform::Canvas* canvas);

  // For tests and tools.
  size_t QueuedCount() const;
  size_t ForcedCount() const;
  bool HasPendingShow(const BaseDialog* dialog) const;

  std::string ClassName() const override { return "DialogsManager"; }

 private:
  template <class TDialog>
  TDialog* Typed(BaseDialog* made, const std::string& name);
  BaseDialog* MakeDialog(const std::string& name);
  BaseDialog* CloneTemplate(const Corvanta::Core::ResourceManagement::ObjectTemplate& dialogTemplate);
  void RecordCreateFailure(const std::string& name);
  void AddQueued(BaseDialog* dialog);
  void AddForced(BaseDialog* dialog);

  void DoShowDialog(BaseDialog* dialog);
  void DoShowForceDialog(BaseDialog* dialog);
  void SetCurrentDialog(BaseDialog* dialog);
  void RestartPendingShow(BaseDialog* dialog);
  void CancelPendingShow(const BaseDialog* dialog);
  void MoveToInactiveContainer(BaseDialog* dialog);
  Platform::Routine DelayShow(Platform::Handle<BaseDialog> dialog);
  void LockScreen();
  void OnJobComplete(BaseDialog* dialog);
  void DoHideDialog(BaseDialog* dialog);
  // Takes a closed dialog out of its list and destroys it, as its disappear completion would.
  void FinishClosedDialog(BaseDialog* dialog);
  bool TryShowPreviousDialog();
  void DestroyDialog(BaseDialog* dialog);
  void SetCullingMaskToDefault();
  void StartSnapshotHide();
  void OnShadowClicked(const std::string& action);
  void HideOnAppear(BaseDialog* dialog);
  bool Exists(const BaseDialog* dialog) const;
  void Compact();
  static bool Holds(const std::vector<Platform::Handle<BaseDialog>>& list, const BaseDialog* dialog);
  static bool Erase(std::vector<Platform::Handle<BaseDialog>>& list, const BaseDialog* dialog);

  Platform::Handle<Platform::Camera> currentCamera_;
  Platform::Handle<Platform::Canvas> canvas_;
  Platform::Handle<DialogShadow> snapshot_;
  Platform::Handle<Platform::SceneObject> inactiveDialogsContainer_;
  std::vector<Platform::Handle<BaseDialog>> dialogs_;
  std::vector<Platform::Handle<BaseDialog>> forceDialogs_;
  Platform::Handle<BaseDialog> currentDialog_;
  std::map<const BaseDialog*, Platform::RoutineHandle> routineShowDialogs_;
  // The backdrop's fade-out runs on a host of its own, so that it goes on while the manager stops or
  // restarts show steps.
  std::unique_ptr<Platform::RoutineHost> snapshotHost_;
  Platform::RoutineHandle snapshotRoutine_;
  // Per dialog: our handlers on its events.
  struct Wiring {
    Platform::HandlerId jobComplete = 0;
    Platform::HandlerId disappear = 0;
  };
  std::map<const BaseDialog*, Wiring> wiring_;
  Platform::HandlerId shadowClick_ = 0;
};

// ---- template operations ----

template <class TDialog>
TDialog* DialogsManager::Typed(BaseDialog* made, const std::string& name) {
  if (!made) return nullptr;
  auto* typed = dynamic_cast<TDialog*>(made);
  if (!typed) {
    // A template of the wrong view class is a broken template: it fails like a missing one.
    Platform::Log::Error("DialogsManager:",
                         "template " + name + " holds a " + made->ClassName() + ", not the requested view class");
    RecordCreateFailure(name);
    made->Destroy();
    Platform::SceneObject::Destroy(&made->gameObject());
    return nullptr;
  }
  return typed;
}

template <class TDialog, class TData>
TDialog* DialogsManager::ShowDialog(const std::string& name, TData data) {
  static_assert(std::is_base_of_v<BaseDialog, TDialog>, "TDialog is a dialog view");
  TDialog* dialog = Typed<TDialog>(MakeDialog(name), name);
  if (!dialog) {
    Platform::Log::Error("DialogsManager:", "Created dialog<" + std::string(TDialog::kClassName) + "> is null! ");
    return nullptr;
  }
  dialog->SetData(std::move(data));
  AddQueued(dialog);
  return dialog;
}

template <class TDialog, class TData>
TDialog* DialogsManager::ShowDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& dialogTemplate, TData data) {
  static_assert(std::is_base_of_v<BaseDialog, TDialog>, "TDialog is a dialog view");
  TDialog* dialog = Typed<TDialog>(CloneTemplate(dialogTemplate), dialogTemplate.name);
  if (!dialog) {
    Platform::Log::Error("DialogsManager:", "Created dialog<" + std::string(TDialog::kClassName) + "> is null! ");
    return nullptr;
  }
  dialog->SetData(std::move(data));
  AddQueued(dialog);
  return dialog;
}

template <class TDialog, class TData>
TDialog* DialogsManager::ShowForceDialog(const std::string& name, TData data) {
  static_assert(std::is_base_of_v<BaseDialog, TDialog>, "TDialog is a dialog view");
  TDialog* dialog = Typed<TDialog>(MakeDialog(name), name);
  if (!dialog) return nullptr;
  dialog->SetData(std::move(data));
  AddForced(dialog);
  return dialog;
}

}  // namespace Tillbrook::Game

#pragma once
// Steps that put dialogs and the HUD into an action queue: a dialog opens only when the steps
// before it have played, and with MAJOR priority holds back the later steps of its class until
// it has been dealt with. Also the wait for the HUD to be shown again.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class ActionManager;
class BaseDialog;
class DialogsManager;
class IBaseDialogMediator;
class ScreenManager;
class UIHideManager;

// "SHOW_UI": show the screen's HUD again after a delay.
struct ShowUiAnimationData {
  float delaySeconds = 0;
};

// "SHOW_DIALOG": opens the mediator's dialog (queued or forced) and completes when the dialog
// has appeared (completeOnAppear) or when it has disappeared after being closed.
class ShowDialogAnimation : public BaseAnimation {
 public:
  struct Data {
    std::shared_ptr<IBaseDialogMediator> mediator;
    std::function<void()> onDisappearCallback;
    std::function<void()> onAppearCallback;
    std::function<void()> onStartCallback;
    bool forced = false;
    bool completeOnAppear = false;
    std::string debugFrom;
  };

  explicit ShowDialogAnimation(Data data);
  ~ShowDialogAnimation() override;
  std::string_view ClassName() const override { return "ShowDialogAnimation"; }
  void OnInitialStart() override;

 protected:
  virtual void OnAppearAnimationCompleted(BaseDialog* dialog);
  virtual void OnDisappearAnimationCompleted(BaseDialog* dialog);
  void OnAppear() {
    if (onAppearCallback_) onAppearCallback_();
  }
  void OnDisappear() {
    if (onDisappearCallback_) onDisappearCallback_();
  }
  bool DialogClosed() const;
  void DoDestroy() override;

  bool completeOnAppear_;

 private:
  void Unsubscribe();

  std::shared_ptr<IBaseDialogMediator> mediator_;
  std::function<void()> onAppearCallback_, onDisappearCallback_, onStartCallback_;
  bool forced_;
  std::string debugFrom_;
  Platform::Handle<BaseDialog> dialog_;
  Platform::HandlerId appearId_ = 0, disappearId_ = 0;
};

// A dialog step that completes only once the dialogs module has no dialog left waiting, whatever
// the dialog itself does; it listens to the module's hidden event from construction on.
class ShowQueuedDialogAnimation : public ShowDialogAnimation {
 public:
  ShowQueuedDialogAnimation(Data data, DialogsManager* dialogsManager);
  ~ShowQueuedDialogAnimation() override;
  std::string_view ClassName() const override { return "ShowQueuedDialogAnimation"; }

 protected:
  void OnAppearAnimationCompleted(BaseDialog* dialog) override;
  void OnDisappearAnimationCompleted(BaseDialog* dialog) override;
  void DoDestroy() override;

 private:
  void OnDialogHidden();
  Platform::Handle<DialogsManager> dialogsManager_;
  Platform::HandlerId hiddenId_ = 0;
};

// "SHOW_UI": shows the active screen's HUD again after a delay, unless a dialog is on screen or
// waiting.
class ShowUiAnimation : public BaseAnimation {
 public:
  using Data = ShowUiAnimationData;
  // The dialogs and screen modules and the routine host are the application's when not given.
  ShowUiAnimation(Data data, DialogsManager* dialogsManager = nullptr, ScreenManager* screenManager = nullptr,
                  RoutineHostHandle host = {});
  ~ShowUiAnimation() override;
  std::string_view ClassName() const override { return "ShowUiAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine ShowLater();
  void ShowNow();
  Data data_;
  Platform::Handle<DialogsManager> dialogsManager_;
  Platform::Handle<ScreenManager> screenManager_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

// "WAIT_FOR_UI": completes when the screen's HUD is shown again, at once when nothing will show
// it (no "SHOW_UI" waits ahead of this step, or no dialog is up or waiting and the HUD is
// neither shown nor showing).
class WaitForUI : public BaseAnimation {
 public:
  WaitForUI(Platform::Handle<UIHideManager> uiHideManager, ActionManager* actionManager = nullptr,
            DialogsManager* dialogsManager = nullptr, RoutineHostHandle host = {});
  ~WaitForUI() override;
  std::string_view ClassName() const override { return "WaitForUI"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Wait();
  Platform::Handle<UIHideManager> uiHideManager_;
  ActionManager* actionManager_;
  Platform::Handle<DialogsManager> dialogsManager_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

}  // namespace Tillbrook::Game

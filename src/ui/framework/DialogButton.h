#pragma once
// A dialog's button: on a click it reports the action of its action component (or none when it has
// none) through OnClicked; the dialog view passes that on to its mediator.
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "ui/components/GUIBaseButton.h"

namespace Platform {
class RectTransform;
}

namespace Tillbrook::Game {

class CustomButtonAction;

class DialogButton : public GUIBaseButton {
 public:
  // The action component; by default the one on the button's own object.
  void SetButtonAction(CustomButtonAction* action);
  CustomButtonAction* buttonAction() const;
  Platform::RectTransform* rectTransform() const;

  // The action string; nothing for a button without an action component. A click of such a button
  // reports the empty text.
  Platform::Event<const std::string&> OnClicked;
  // The desaturating look of a disabled button (a material name of the renderer); empty: none.
  std::string desaturateUIMaterial_;

  void OnClick() override;
  // Shows the button as disabled; it still takes clicks. Without a desaturating look nothing changes.
  void Disable();
  bool IsDesaturated() const { return desaturated_; }

  std::string ClassName() const override { return "DialogButton"; }

 private:
  Platform::Handle<CustomButtonAction> buttonAction_;
  bool hasOwnAction_ = false;
  bool desaturated_ = false;
};

// A button whose look switches between enabled and disabled; clicks are reported in both states and
// the owner decides what a click on a disabled button means.
class DisableableDialogButton : public DialogButton {
 public:
  bool IsEnabled = true;

  void SetEnabledState();
  void SetDisabledState();
  const std::string& currentNormalState() const { return currentNormalState_; }
  const std::string& currentPressedState() const { return currentPressedState_; }

  std::string ClassName() const override { return "DisableableDialogButton"; }

 protected:
  void Awake() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

 private:
  std::string currentNormalState_ = "Normal";
  std::string currentPressedState_ = "Pressed";
};

// A dialog button that makes no click sound.
class InvisibleDialogButton : public DialogButton {
 public:
  void PlayClickSound() override {}
  std::string ClassName() const override { return "InvisibleDialogButton"; }
};

}  // namespace Tillbrook::Game

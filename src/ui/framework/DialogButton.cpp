/*
 * Turns clicks and presses into an action text and a look. A click finds the action component at
 * that moment and hands its text to OnClicked. The disableable variant keeps one resting and one
 * pressed clip; its state setters swap the pair, and the pointer handlers play from it.
 */
#include "ui/framework/DialogButton.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/CustomButtonAction.h"

namespace Tillbrook::Game {

void DialogButton::SetButtonAction(CustomButtonAction* action) {
  buttonAction_ = Platform::SceneObject::HandleOf(action);
  // Kept apart from the handle, so that a component set here and later destroyed does not bring
  // back the lookup on the button's own object; setting null does.
  hasOwnAction_ = action != nullptr;
}

CustomButtonAction* DialogButton::buttonAction() const {
  if (hasOwnAction_) return buttonAction_.get();
  return GetComponent<CustomButtonAction>();
}

Platform::RectTransform* DialogButton::rectTransform() const { return GetComponent<Platform::RectTransform>(); }

void DialogButton::OnClick() {
  if (OnClicked.Empty()) return;
  CustomButtonAction* action = buttonAction();
  OnClicked.Invoke(action ? action->GetAction() : std::string());
}

void DialogButton::Disable() {
  if (desaturateUIMaterial_.empty()) return;
  desaturated_ = true;
  for (Platform::Image* image : gameObject().GetComponentsInChildren<Platform::Image>(true)) image->SetDesaturated(true);
}

void DisableableDialogButton::Awake() {
  DialogButton::Awake();
  IsEnabled = true;
}

void DisableableDialogButton::SetEnabledState() {
  IsEnabled = true;
  currentNormalState_ = defaultClipId_;
  currentPressedState_ = pressClipId_;
  PlayClip(currentNormalState_);
}

void DisableableDialogButton::SetDisabledState() {
  IsEnabled = false;
  currentNormalState_ = disabledClipId_;
  // Both states share one clip, so pressing a disabled button does not change its look.
  currentPressedState_ = disabledClipId_;
  PlayClip(currentNormalState_);
}

void DisableableDialogButton::OnPointerDown() {
  if (clipPlayer() && IsInteractable()) PlayClip(currentPressedState_);
}

void DisableableDialogButton::OnPointerUp() {
  if (clipPlayer() && IsInteractable()) PlayClip(currentNormalState_);
}

}  // namespace Tillbrook::Game

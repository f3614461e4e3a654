#include "ui/framework/DialogButton.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/CustomButtonAction.h"

namespace Tillbrook::Game {

void DialogButton::SetButtonAction(CustomButtonAction* action) {
  buttonAction_ = Platform::SceneObject::HandleOf(action);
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
  if (_desaturateUIMaterial.empty()) return;
  desaturated_ = true;
  for (Platform::Image* image : gameObject().GetComponentsInChildren<Platform::Image>(true)) image->SetDesaturated(true);
}

void DisableableDialogButton::Awake() {
  DialogButton::Awake();
  IsEnabled = true;
}

void DisableableDialogButton::SetEnabledState() {
  IsEnabled = true;
  _currentNormalState = _defaultClipId;
  _currentPressedState = _pressClipId;
  PlayClip(_currentNormalState);
}

void DisableableDialogButton::SetDisabledState() {
  IsEnabled = false;
  _currentNormalState = _disabledClipId;
  _currentPressedState = _disabledClipId;
  PlayClip(_currentNormalState);
}

void DisableableDialogButton::OnPointerDown() {
  if (clipPlayer() && IsInteractable()) PlayClip(_currentPressedState);
}

void DisableableDialogButton::OnPointerUp() {
  if (clipPlayer() && IsInteractable()) PlayClip(_currentNormalState);
}

}  // namespace Tillbrook::Game

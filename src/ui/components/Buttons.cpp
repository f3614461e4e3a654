/*
 * Carries taps and state changes to listeners, clips and images for the buttons built on the
 * shared base and for the HUD button, lock group and toggle. The HUD button and the toggle each
 * keep one flag that decides what is played or drawn next. The lock group sends one on/off value
 * through its engine buttons first and its other controls second.
 */
#include "ui/components/Buttons.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShineEffect.h"
#include "ui/components/UIAnimationTypes.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

void EventableGUIButton::Awake() {
  GUIBaseButton::Awake();
  // After the base's listener (the click, then the sound) comes the event.
  if (Platform::Button* b = button()) b->onClick.Add([this] { ClickedEvent(); });
}

void GUICustomActionButton::OnClick() { OnClicked(buttonAction ? buttonAction() : std::string{}); }

void GUIButton::InjectInto() {
  if (Platform::Button* b = button.get()) b->gameObject().SetActive(true);
}

void GUIButton::OnShowButton() {
  // The flag starts false, so a hide before the first show plays nothing, and repeated calls in
  // one direction do not restart the clip.
  if (isShowing) return;
  ClipOps::Play(animation.get(), UIAnimationTypes::SHOW);
  isShowing = true;
}

void GUIButton::OnHideButton() {
  if (!isShowing) return;
  ClipOps::Play(animation.get(), UIAnimationTypes::HIDE);
  isShowing = false;
}

// Shares the flag with OnHideButton and differs only in the clip, so whichever hide comes first
// makes the other a no-op.
void GUIButton::Hide() {
  if (!isShowing) return;
  ClipOps::Play(animation.get(), UIAnimationTypes::DEFAULT_HIDE);
  isShowing = false;
}

void ButtonController::AddButton(Platform::Button* button) {
  if (!button) return;
  auto h = Platform::SceneObject::HandleOf(button);
  if (std::find(Buttons.begin(), Buttons.end(), h) == Buttons.end()) Buttons.push_back(h);
}

// Controls are kept as plain pointers that Switch calls unchecked, so a control must outlive its
// use in this group.
void ButtonController::AddButton(LockableControl* control) {
  if (control && std::find(Controls.begin(), Controls.end(), control) == Controls.end()) Controls.push_back(control);
}

void ButtonController::Switch(bool on) {
  for (auto& h : Buttons) {
    Platform::Button* b = h.get();
    if (!b) continue;
    // The button stops taking taps; its look stays as it is.
    b->SetEnabled(on);
    if (Platform::ShineEffect* shine = b->gameObject().GetComponentInChildren<Platform::ShineEffect>(true)) shine->SetEnabled(on);
  }
  for (LockableControl* c : Controls) on ? c->Unlock() : c->Lock();
}

void ButtonController::Lock() { Switch(false); }
void ButtonController::Unlock() { Switch(true); }

void ToggleSprite::Start() {
  if (Platform::Button* b = button.get()) {
    b->normalColor = b->pressedColor = b->disabledColor = {1, 1, 1, 1};  // no transition
    click_ = b->onClick.Add([this] {
      isOn_ = !isOn_;
      Show();
      OnValueChange(isOn_);
    });
  }
}

void ToggleSprite::OnDestroy() {
  if (Platform::Button* b = button.get()) b->onClick.Remove(click_);
}

// Sets the state without raising OnValueChange, so applying a stored setting does not report back
// as a player's change.
void ToggleSprite::Init(bool isOn) {
  isOn_ = isOn;
  Show();
}

void ToggleSprite::Show() {
  if (Platform::Image* on = spriteOn.get()) on->gameObject().SetActive(isOn_);
  if (Platform::Image* off = spriteOff.get()) off->gameObject().SetActive(!isOn_);
  if (Platform::Image* t = targetImage.get()) {
    Platform::Image* src = isOn_ ? spriteOn.get() : spriteOff.get();
    // The target may itself be one of the two sprites, in which case there is nothing to copy.
    if (src && src != t) {
      t->SetColor(src->color());
      t->SetShape(src->shape());
      t->SetTexture(src->texture());
    }
  }
}

}  // namespace Tillbrook::Game

/*
 * Turns pointer events into a press state, a tint and click events. Down and up move the pressed
 * flag, and each change repaints the target image through one tint routine. A pointer click and a
 * click made from code share one path, which asks the canvas groups above for leave before any
 * handler runs.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

void Button::Awake() {
  if (!target_) SetTargetGraphic(GetComponent<Image>());
}

void Button::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

Image* Button::targetGraphic() const { return target_.get(); }

void Button::SetTargetGraphic(Image* image) {
  target_ = SceneObject::HandleOf(image);
  UpdateTint();
}

void Button::SetInteractable(bool i) {
  interactable_ = i;
  UpdateTint();
}

// Walks from the button's own object up to the root. A disabled group is skipped; a group that
// ignores its parents ends the walk with yes, so a blocking group further up no longer counts, but
// its own refusal is tested first.
bool Button::IsInteractable() const {
  if (!interactable_) return false;
  if (!HasOwner()) return false;
  for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) return true;
    }
  }
  return true;
}

void Button::UpdateTint() {
  Image* img = target_.get();
  if (!img) return;
  // Disabled wins over pressed.
  if (!interactable_)
    img->SetStateTint(disabledColor);
  else if (pressed_)
    img->SetStateTint(pressedColor);
  else
    img->SetStateTint(normalColor);
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
  pointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
  const bool was = pressed_;
  pressed_ = false;
  UpdateTint();
  // A release is reported only after a press that was accepted.
  if (was) pointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

bool Button::Click() {
  if (!IsInteractable() || !isActiveAndEnabled()) return false;
  // Handlers may destroy the button; keep what is needed.
  const std::string action = action_;
  // The handle turns empty once the button is destroyed, so it is tested after each event before
  // another member is touched.
  auto self = SceneObject::HandleOf(this);
  onClick.Invoke();
  if (!self) return true;
  clicked.Invoke(action);
  if (!self) return true;
  if (Engine::HasCurrent()) UiSystem::Get(Engine::Current()).events().buttonClicked.Invoke(*this, action);
  return true;
}

}  // namespace Platform

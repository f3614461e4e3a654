#pragma once
// A button: clicked by a press and release over it, reporting its action string (the game routes
// actions such as "Close" or "Buy_1" by it). Tints its target image while pressed or disabled.
// A button that is not interactable (itself, or under a canvas group that is not) takes the
// pointer but does nothing.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

class Image;

class Button : public Component, public PointerHandler {
 public:
  std::string ClassName() const override { return "Button"; }
  uint32_t pointerEvents() const override { return kDown | kUp | kClick; }
  void OnPointerDown(PointerEventData& d) override;
  void OnPointerUp(PointerEventData& d) override;
  void OnPointerClick(PointerEventData& d) override;

  const std::string& action() const { return action_; }
  void SetAction(std::string a) { action_ = std::move(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool i);
  // Whether clicks act now (this button and every canvas group above it).
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  Image* targetGraphic() const;
  void SetTargetGraphic(Image* image);
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Acts as if clicked (headless bots, keyboard); does nothing when not interactable.
  bool Click();

  Event<> onClick;
  Event<const std::string&> clicked;  // with the action
  Event<> pointerDown;
  Event<> pointerUp;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void UpdateTint();
  std::string action_;
  bool interactable_ = true;
  bool pressed_ = false;
  Handle<Image> target_;
};

}  // namespace Platform

#pragma once
// The button family beyond the base: a button with a plain click event, one whose click carries an
// action string, the HUD button with show and hide clips, a lock group that switches many buttons
// and controls off and on together, a button reporting a fixed dialog action, and a two-image
// on/off toggle (sound switches).
#include <functional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/GUIBaseButton.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class EventableGUIButton : public GUIBaseButton {
 public:
  Platform::Event<> ClickedEvent;
  std::string ClassName() const override { return "EventableGUIButton"; }

 protected:
  void Awake() override;
};

class GUICustomActionButton : public GUIBaseButton {
 public:
  // Yields the action string ("OK", an enum value's name, ...).
  std::function<std::string()> buttonAction;
  Platform::Event<const std::string&> OnClicked;
  void OnClick() override;
  std::string ClassName() const override { return "GUICustomActionButton"; }
};

// A HUD button that a HUD injects and shows or hides with clips.
class GUIButton : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  Platform::Handle<Platform::ClipPlayer> animation;
  Platform::Handle<Platform::Button> button;
  bool isShowing = false;

  void Destroy() override {}
  virtual void InjectInto();
  virtual void OnClick() {}
  virtual void Hide();
  void OnShowButton();
  void OnHideButton();
  std::string ClassName() const override { return "GUIButton"; }
};

class LockableControl {
 public:
  virtual ~LockableControl() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

// Locks and unlocks a group of buttons and controls together.
class ButtonController : public IDestroyable {
 public:
  std::vector<Platform::Handle<Platform::Button>> Buttons;
  std::vector<LockableControl*> Controls;
  void AddButton(Platform::Button* button);
  void AddButton(LockableControl* control);
  void Lock();
  void Unlock();
  void Destroy() override {}

 private:
  void Switch(bool on);
};

enum class ButtonActions { YES = 0, NO = 1, OK = 2, CANCEL = 3, APPLY = 4, CLOSE = 5 };

class ButtonBehavior : public Corvanta::Core::Structure::BaseComponent {
 public:
  ButtonActions action = ButtonActions::OK;
  Platform::Event<ButtonActions> OnClicked;
  void OnClick() { OnClicked(action); }
  std::string ClassName() const override { return "ButtonBehavior"; }
};

class ToggleSprite : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::Image> targetImage;
  Platform::Handle<Platform::Image> spriteOn, spriteOff;
  Platform::Handle<Platform::Button> button;
  Platform::Event<bool> OnValueChange;
  void Init(bool isOn);
  bool isOn() const { return isOn_; }
  std::string ClassName() const override { return "ToggleSprite"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Show();
  bool isOn_ = false;
  Platform::HandlerId click_ = 0;
};

}  // namespace Tillbrook::Game

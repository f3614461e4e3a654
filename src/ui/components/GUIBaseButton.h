#pragma once
// The base of the game's buttons: sits next to the engine button of its object, plays "Pressed" and
// "Normal" on pointer down and up while the button is interactable, and plays the click sound on
// every click. Derived buttons act on the click in OnClick.
#include <functional>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"

namespace Platform {
class Button;
class ClipPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

class GUIBaseButton : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string _pressClipId = "Pressed";
  std::string _defaultClipId = "Normal";
  std::string _disabledClipId = "Disabled";

  Platform::Button* button() const;
  Platform::ClipPlayer* clipPlayer() const;
  bool IsInteractable() const;

  // The engine button's click lands here (and features call it to act as if clicked).
  virtual void OnClick();
  virtual void PlayClickSound();

  // Who plays the click sound (the sound module, once it is part of the application).
  static void SetClickSoundPlayer(std::function<void()> player);

  std::string ClassName() const override { return "GUIBaseButton"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  void PlayClip(const std::string& clip);

 private:
  Platform::HandlerId click_ = 0, down_ = 0, up_ = 0;
};

}  // namespace Tillbrook::Game

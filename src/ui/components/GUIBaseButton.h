#pragma once
// The base of the game's buttons: sits next to the engine button of its object, plays "Pressed" and
// "Normal" on pointer down and up while the button is interactable, and plays the click sound on
// every click. Derived buttons act on the click in OnClick. The shine effects below the button are
// found when it is created and switched together.
#include <functional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"

namespace Platform {
class Button;
class ClipPlayer;
class ShineEffect;
}  // namespace Platform

namespace Tillbrook::Game {

class GUIBaseButton : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string pressClipId_ = "Pressed";
  std::string defaultClipId_ = "Normal";
  std::string disabledClipId_ = "Disabled";

  Platform::Button* button() const;
  Platform::ClipPlayer* clipPlayer() const;
  bool IsInteractable() const;

  // The engine button's click lands here (and features call it to act as if clicked).
  virtual void OnClick();
  virtual void PlayClickSound();

  // Who plays the click sound (the sound module, once it is part of the application).
  static void SetClickSoundPlayer(std::function<void()> player);

  void EnableShine(bool enable);
  // Stops what plays and plays the clip, only when the player has it.
  void PlayClip(const std::string& clip);
  bool IsAnimationPlaying() const;

  std::string ClassName() const override { return "GUIBaseButton"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  std::vector<Platform::Handle<Platform::ShineEffect>> shines_;

 private:
  // Joins the engine button of the object, once; screens built in code may add it after this one.
  void HookButton();
  Platform::Handle<Platform::Button> hooked_;
  Platform::HandlerId click_ = 0, down_ = 0, up_ = 0;
};

}  // namespace Tillbrook::Game

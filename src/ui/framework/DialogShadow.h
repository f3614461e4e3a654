#pragma once
// The backdrop of the dialogs: a dark veil over the screen, shown when the first dialog of a chain
// opens, faded in with "Appear" and out with "Disappear", with a full-screen button whose taps reach
// the dialogs module.
//
// The screen under the veil goes on being drawn every frame, so what lives there (a countdown, a
// moving card) keeps moving while a dialog is open; the veil costs one quad a frame.
#include <cstdint>
#include <functional>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Image;
class ClipPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;

class DialogShadow : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  // The layers of the game's UI (project settings).
  static constexpr int kLayerUI = 5;
  static constexpr int kLayerDialogs = 8;
  static constexpr int kLayerUIOverDialogs = 9;

  Platform::Handle<Platform::Image> background_;
  Platform::Handle<DialogButton> button;
  void SetAnimation(Platform::ClipPlayer* player);
  Platform::ClipPlayer* animation() const;

  bool IsActive() const { return isActive_; }
  bool IsVisible() const { return isVisible_; }

  void Show();
  // Fades out, then calls back and drops the backdrop; ends at once, without the callback, when the
  // backdrop is not active.
  Platform::Routine Hide(std::function<void()> callback);
  void Drop();
  void Destroy() override;

  std::string ClassName() const override { return "DialogShadow"; }

 protected:
  void OnDestroy() override { Destroy(); }

 private:
  bool isActive_ = false;
  bool isVisible_ = false;
  Platform::Handle<Platform::ClipPlayer> animation_;
  bool hasAnimation_ = false;
};

}  // namespace Tillbrook::Game

#pragma once
// The backdrop of the dialogs: a still picture of the screen taken when the first dialog of a chain
// opens, faded in with "Appear" and out with "Disappear", with a full-screen button whose taps reach
// the dialogs module.
//
// The picture: when a screen capture is installed (the display's renderer draws the screen into a
// texture: the window's renderer into a target texture, a headless one offscreen) the backdrop
// shows it and frees it when dropped; without one (no display) the backdrop is a dark veil over
// the screen as it is.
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
  // The layers of the game's UI (project settings); the main camera draws only these while the
  // backdrop holds the picture of the rest.
  static constexpr int kLayerUI = 5;
  static constexpr int kLayerDialogs = 8;
  static constexpr int kLayerUIOverDialogs = 9;
  static int32_t UiLayersMask() { return (1 << kLayerUI) | (1 << kLayerDialogs) | (1 << kLayerUIOverDialogs); }

  // Draws the screen into a texture of the given size and answers its key (empty when it cannot).
  using ScreenCapture = std::function<std::string(int width, int height)>;
  // Frees a texture the capture made.
  using CaptureRelease = std::function<void(const std::string& key)>;
  static void SetScreenCapture(ScreenCapture capture, CaptureRelease release = {});
  static bool HasScreenCapture();

  Platform::Handle<Platform::Image> background_;
  Platform::Handle<DialogButton> button;
  void SetAnimation(Platform::ClipPlayer* player);
  Platform::ClipPlayer* animation() const;

  bool IsActive() const { return isActive_; }
  bool IsVisible() const { return isVisible_; }
  const std::string& renderTexture() const { return renderTexture_; }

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
  void ReleaseTexture();
  bool isActive_ = false;
  bool isVisible_ = false;
  std::string renderTexture_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  bool hasAnimation_ = false;
};

}  // namespace Tillbrook::Game

#include "ui/framework/DialogShadow.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {
DialogShadow::ScreenCapture& Capture() {
  static DialogShadow::ScreenCapture capture;
  return capture;
}
DialogShadow::CaptureRelease& Release() {
  static DialogShadow::CaptureRelease release;
  return release;
}
// The veil shown when there is no picture of the screen, and the same dimming of the picture.
constexpr Platform::Color kVeil{0, 0, 0, 0.6f};
constexpr Platform::Color kDimmedPicture{1 - kVeil.a, 1 - kVeil.a, 1 - kVeil.a, 1};
}  // namespace

void DialogShadow::SetScreenCapture(ScreenCapture capture, CaptureRelease release) {
  Capture() = std::move(capture);
  Release() = std::move(release);
}

void DialogShadow::ReleaseTexture() {
  if (!renderTexture_.empty() && Release()) Release()(renderTexture_);
  renderTexture_.clear();
}
bool DialogShadow::HasScreenCapture() { return static_cast<bool>(Capture()); }

void DialogShadow::SetAnimation(Platform::ClipPlayer* player) {
  animation_ = Platform::SceneObject::HandleOf(player);
  hasAnimation_ = player != nullptr;
}

Platform::ClipPlayer* DialogShadow::animation() const {
  if (hasAnimation_) return animation_.get();
  return ClipOps::Find(gameObject());
}

void DialogShadow::Show() {
  if (!isActive_) {
    if (renderTexture_.empty() && Capture()) {
      auto& engine = Platform::Engine::Current();
      renderTexture_ = Capture()(engine.screenWidth(), engine.screenHeight());
    }
    if (Platform::Image* image = background_.get()) {
      if (!renderTexture_.empty()) {
        image->SetTexture(renderTexture_);
        image->SetColor(kDimmedPicture);
      } else {
        image->SetTexture(std::string());
        image->SetColor(kVeil);
      }
    }
    Platform::ClipPlayer* player = animation();
    ClipOps::Stop(player);
    ClipOps::Play(player, "Appear");
    gameObject().SetActive(true);
  }
  isActive_ = true;
  isVisible_ = true;
}

Platform::Routine DialogShadow::Hide(std::function<void()> callback) {
  if (!isActive_) co_return;
  isActive_ = false;
  Platform::ClipPlayer* player = animation();
  ClipOps::Play(player, "Disappear");
  // An inactive backdrop (cleared at once) does not animate: it counts as stopped.
  while (gameObject().activeInHierarchy() && ClipOps::IsPlaying(animation())) co_await Platform::NextFrame{};
  if (callback) callback();
  Drop();
}

void DialogShadow::Drop() {
  isVisible_ = false;
  gameObject().SetActive(false);
  ReleaseTexture();
  if (Platform::Image* image = background_.get()) image->SetTexture(std::string());
}

void DialogShadow::Destroy() {
  ReleaseTexture();
  if (Platform::Image* image = background_.get()) image->SetTexture(std::string());
}

}  // namespace Tillbrook::Game

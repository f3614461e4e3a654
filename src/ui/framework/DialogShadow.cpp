#include "ui/framework/DialogShadow.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Image.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {
// The veil over the screen under the dialogs.
constexpr Platform::Color kVeil{0, 0, 0, 0.6f};
}  // namespace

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
    if (Platform::Image* image = background_.get()) {
      image->SetTexture(std::string());
      image->SetColor(kVeil);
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
}

// The veil holds nothing to free.
void DialogShadow::Destroy() {}

}  // namespace Tillbrook::Game

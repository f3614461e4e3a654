#include "ui/components/GUIBaseButton.h"

#include "ui/views/ClipOps.h"
#include "platform/ui/Image.h"  // Button.h reads its target image inline
#include "platform/ui/Button.h"

namespace Tillbrook::Game {
namespace {
std::function<void()>& ClickSound() {
  static std::function<void()> player;
  return player;
}
}  // namespace

void GUIBaseButton::SetClickSoundPlayer(std::function<void()> player) { ClickSound() = std::move(player); }

Platform::Button* GUIBaseButton::button() const { return GetComponent<Platform::Button>(); }

Platform::ClipPlayer* GUIBaseButton::clipPlayer() const { return ClipOps::Find(gameObject()); }

bool GUIBaseButton::IsInteractable() const {
  Platform::Button* b = button();
  return !b || b->IsInteractable();
}

void GUIBaseButton::Awake() {
  if (Platform::Button* b = button()) {
    click_ = b->onClick.Add([this] {
      OnClick();
      PlayClickSound();
    });
    down_ = b->pointerDown.Add([this] { OnPointerDown(); });
    up_ = b->pointerUp.Add([this] { OnPointerUp(); });
  }
}

void GUIBaseButton::OnDestroy() {
  if (Platform::Button* b = button()) {
    b->onClick.Remove(click_);
    b->pointerDown.Remove(down_);
    b->pointerUp.Remove(up_);
  }
}

void GUIBaseButton::OnClick() {}

void GUIBaseButton::PlayClickSound() {
  if (auto& p = ClickSound()) p();
}

void GUIBaseButton::OnPointerDown() {
  if (IsInteractable()) PlayClip(_pressClipId);
}

void GUIBaseButton::OnPointerUp() {
  if (IsInteractable()) PlayClip(_defaultClipId);
}

void GUIBaseButton::PlayClip(const std::string& clip) {
  if (Platform::ClipPlayer* player = clipPlayer()) ClipOps::Play(player, clip);
}

}  // namespace Tillbrook::Game

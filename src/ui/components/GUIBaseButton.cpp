/*
 * Connects a component to the engine button on its own object and turns that button's events into
 * overridable calls, clips and a sound. HookButton makes the connection from Awake or, failing
 * that, from Start, and OnDestroy undoes it through the stored ids. The sound player is one
 * function shared by all these buttons.
 */
#include "ui/components/GUIBaseButton.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"  // Button.h reads its target image inline
#include "platform/ui/ShineEffect.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {
// Empty until SetClickSoundPlayer fills it, and clicks are silent until then.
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
  // Without an engine button the answer is true, so the press clips are not held back.
  return !b || b->IsInteractable();
}

void GUIBaseButton::Awake() {
  for (Platform::ShineEffect* shine : gameObject().GetComponentsInChildren<Platform::ShineEffect>(true))
    shines_.push_back(Platform::SceneObject::HandleOf(shine));
  HookButton();
}

void GUIBaseButton::Start() { HookButton(); }

void GUIBaseButton::HookButton() {
  // Awake and Start both come here; a second pass would add the listeners again and run OnClick
  // twice per tap.
  if (hooked_) return;
  Platform::Button* b = button();
  if (!b) return;
  hooked_ = Platform::SceneObject::HandleOf(b);
  click_ = b->onClick.Add([this] {
    OnClick();
    PlayClickSound();
  });
  down_ = b->pointerDown.Add([this] { OnPointerDown(); });
  up_ = b->pointerUp.Add([this] { OnPointerUp(); });
}

void GUIBaseButton::OnDestroy() {
  // The listeners capture this, so they must leave an engine button that is still alive before
  // this component goes.
  if (Platform::Button* b = hooked_.get()) {
    b->onClick.Remove(click_);
    b->pointerDown.Remove(down_);
    b->pointerUp.Remove(up_);
  }
  hooked_ = {};
}

void GUIBaseButton::OnClick() {}

void GUIBaseButton::PlayClickSound() {
  if (auto& p = ClickSound()) p();
}

void GUIBaseButton::OnPointerDown() {
  if (IsInteractable()) PlayClip(pressClipId_);
}

void GUIBaseButton::OnPointerUp() {
  if (IsInteractable()) PlayClip(defaultClipId_);
}

void GUIBaseButton::PlayClip(const std::string& clip) {
  Platform::ClipPlayer* player = clipPlayer();
  // Checked before Stop, so a missing clip leaves the one now playing undisturbed.
  if (!ClipOps::Has(player, clip)) return;
  player->Stop();
  player->Play(clip);
}

bool GUIBaseButton::IsAnimationPlaying() const { return ClipOps::IsPlaying(clipPlayer()); }

void GUIBaseButton::EnableShine(bool enable) {
  for (auto& h : shines_)
    if (Platform::ShineEffect* s = h.get()) s->SetEnabled(enable);
}

}  // namespace Tillbrook::Game

/*
 * Pairs the object's active flag with two clips, so that a veil fades in and out. Hiding keeps the
 * object active until the clip stops, and a routine held in hiding_ then switches it off. Showing
 * again stops that routine first, because a late switch-off would hide a veil that has just come
 * back.
 */
#include "ui/framework/PaymentLocker.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

void PaymentLocker::SetParts(Platform::TextLabel* text, Platform::TextLabel* warning, Platform::ClipPlayer* clips) {
  textLabel_ = Platform::SceneObject::HandleOf(text);
  warningLabel_ = Platform::SceneObject::HandleOf(warning);
  clips_ = Platform::SceneObject::HandleOf(clips);
}

void PaymentLocker::Show() {
  hiding_.Stop();
  gameObject().SetActive(true);
  if (auto* c = clips_.get()) c->Play("Appear");
}

void PaymentLocker::Hide() {
  if (!gameObject().activeInHierarchy()) return;
  auto* c = clips_.get();
  // With no clip to wait for, the object is switched off at once.
  if (!c || !c->Play("Disappear")) {
    gameObject().SetActive(false);
    return;
  }
  hiding_.Stop();
  hiding_ = StartRoutine(DeactivateAfterDisappear(), "PaymentLocker.Hide");
}

Platform::Routine PaymentLocker::DeactivateAfterDisappear() {
  auto done = [this] {
    auto* c = clips_.get();
    return !c || !c->IsPlaying("Disappear");
  };
  co_await Platform::Until{done};
  gameObject().SetActive(false);
}

void PaymentLocker::SetText(const std::string& message, const std::string& warning) {
  if (!message.empty()) {
    text_ = message;
    if (auto* l = textLabel_.get()) l->SetText(message);
  }
  // An empty warning clears its line, while an empty message leaves the main text as it was.
  warning_ = warning;
  if (auto* l = warningLabel_.get()) l->SetText(warning);
}

}  // namespace Tillbrook::Game

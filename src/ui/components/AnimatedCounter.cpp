/*
 * Turns a percentage into text on the counter's labels and raises one event when the percentage
 * leaves 0 and another when it reaches 100. SetTo decides whether there is a count at all and, if
 * so, resets its state; Update then advances or reads progress, rewrites the text and fires the
 * events. Variants change the number by overriding ValueText, which the shared Update reaches
 * through UpdateText. SetFrom belongs before SetTo, because SetTo compares the new target with the
 * stored start.
 */
#include "ui/components/AnimatedCounter.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

using Utils::StringUtils;

void AnimatedCounter::ResetCount() {
  started_ = false;
  finished_ = false;
  progress = 0;
  ownProgress_ = 0;
}

// Counts up to a nonzero target, or down to a target of zero or less. From 0 to 50 and from 50 to
// 0 both count; from 50 to 20 does not, nor does an equal value. Without a count, progress and the
// text stay untouched here.
void AnimatedCounter::SetTo(int value) {
  toValue_ = value;
  const bool counts = (value != 0 && value > fromValue_) || (value <= 0 && value < fromValue_);
  if (counts && !skipAnimation) {
    EnableAnimation(true);
  } else {
    animationEnabled_ = false;
    if (Platform::ClipPlayer* p = GetAnimation()) p->SetEnabled(false);
  }
}

void AnimatedCounter::SetFrom(int value) {
  fromValue_ = value;
  UpdateText();
}

void AnimatedCounter::EnableAnimation(bool enable) {
  animationEnabled_ = enable;
  if (Platform::ClipPlayer* p = GetAnimation()) p->SetEnabled(enable);
  if (enable) ResetCount();
}

void AnimatedCounter::Drop() { ResetCount(); }

// Writes the target without moving progress, so a count that is still running overwrites it on the
// next Update.
void AnimatedCounter::SetMaxValue() { WriteText(StringUtils::ConvertToMoneyFormat(toValue_)); }

void AnimatedCounter::SetFloatingLabel(const std::string& text) {
  if (Platform::TextLabel* l = floatingLabel.get()) l->SetText(text);
}

void AnimatedCounter::ShowFloatingLabel() {
  if (Platform::TextLabel* l = floatingLabel.get()) {
    l->gameObject().SetActive(true);
    ClipOps::Play(ClipOps::Find(l->gameObject()), "Show");
  }
}

Platform::ClipPlayer* AnimatedCounter::GetAnimation() { return GetComponent<Platform::ClipPlayer>(); }

void AnimatedCounter::PlayAnimation(const std::string& clipName) {
  Platform::ClipPlayer* p = GetAnimation();
  if (ClipOps::Has(p, clipName)) p->Play(clipName);
}

void AnimatedCounter::Clear() {
  OnStart.Clear();
  OnComplete.Clear();
}

void AnimatedCounter::WriteText(const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
  if (Platform::TextLabel* l = labelUI.get()) l->SetText(text);
}

std::string AnimatedCounter::ValueText() const {
  int a = 0;
  // Turns the start value into a head start in percent: from 50 to 200 gives 50 / 2 = 25, so
  // progress 10 shows 35% of 200, which is 70. The sum is clamped to 100, so the target is reached
  // early, at progress 75.
  if (isFromMinValue_ && toValue_ != 0)
    a = static_cast<int>(std::ceil(static_cast<double>(fromValue_) / (static_cast<double>(toValue_) / 100.0)));
  const int64_t q = std::clamp<int64_t>(static_cast<int64_t>(a) + progress, 0, 100);
  int64_t shown;
  if (fromValue_ < toValue_) {
    shown = static_cast<int64_t>(toValue_) * q / 100;
    // Without the head start the number would open below the start value: from 50 to 200 at
    // progress 10 gives 20, which is held at 50.
    if (shown < fromValue_ && fromValue_ > 0) shown = fromValue_;
  } else {
    // Falls from the start value towards zero: 80 at progress 25 shows 60.
    shown = static_cast<int64_t>(fromValue_) * (100 - q) / 100;
  }
  return StringUtils::ConvertToMoneyFormat(shown);
}

void AnimatedCounter::UpdateText() { WriteText(ValueText()); }

void AnimatedCounter::Update() {
  if (skipAnimation) {
    WriteText(std::to_string(toValue_));
    return;
  }
  // Without a clip of its own the counter is its own clip: a linear count over countSeconds.
  if (animationEnabled_ && !GetAnimation() && progress < 100) {
    const float dt = Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f;
    // The fraction is kept in a float because progress is whole: a 4 ms frame of a one-second
    // count adds 0.4, which an int would drop every time.
    ownProgress_ = countSeconds > 0 ? std::min(100.0f, ownProgress_ + dt / countSeconds * 100.0f) : 100.0f;
    progress = static_cast<int>(ownProgress_);
  }
  if (progress > 0 && !started_) {
    started_ = true;
    OnStart();
  }
  // The text is written before completion is flagged, so OnComplete handlers already find the
  // final number on the label.
  if (started_ && !finished_) UpdateText();
  if (progress == 100 && !finished_) {
    finished_ = true;
    OnComplete();
  }
}

std::string CounterCoinsAnimation::ValueText() const {
  return "<sprite=0> " + StringUtils::ConvertToMoneyFormat(static_cast<int64_t>(toValue_) * progress / 100);
}

// Writes to one label only, with labelUI as the fallback, where the base class writes to both.
void CounterCoinsAnimation::UpdateText() {
  const std::string text = ValueText();
  if (Platform::TextLabel* l = label.get())
    l->SetText(text);
  else if (Platform::TextLabel* l2 = labelUI.get())
    l2->SetText(text);
}

// Any nonzero target counts here, whatever the start value is.
void CounterWithFixedIconAnimation::SetTo(int value) {
  toValue_ = value;
  if (value != 0 && !skipAnimation) {
    EnableAnimation(true);
  } else {
    animationEnabled_ = false;
    if (Platform::ClipPlayer* p = GetAnimation()) p->SetEnabled(false);
  }
  placing_.Stop();
  // An inactive object gets no routine here; OnEnable starts it once the object is switched on.
  if (animationEnabled_ && toValue_ > 0 && gameObject().activeInHierarchy()) placing_ = StartRoutine(PlaceIcon());
}

void CounterWithFixedIconAnimation::OnEnable() {
  if (animationEnabled_ && toValue_ > 0) {
    placing_.Stop();
    placing_ = StartRoutine(PlaceIcon());
  }
}

Platform::Routine CounterWithFixedIconAnimation::PlaceIcon() {
  Platform::TextLabel* l = labelUI ? labelUI.get() : label.get();
  if (!l) co_return;
  const std::string kept = l->text();
  l->SetText(StringUtils::ConvertToMoneyFormat(toValue_));
  if (Platform::LayoutGroup* g = layoutGroup_.get()) g->SetEnabled(true);
  co_await Platform::NextFrame{};  // the row is laid out for the final number
  // With the group off, the growing number no longer shifts the row.
  if (Platform::LayoutGroup* g = layoutGroup_.get()) g->SetEnabled(false);
  // The label is looked up again because it may have gone during the wait.
  if (Platform::TextLabel* again = labelUI ? labelUI.get() : label.get()) again->SetText(kept);
}

void BadgeCounterAnimation::SetValue(int v) {
  value_ = v;
  WriteText(StringUtils::ConvertToMoneyFormat(v));
}

// Leaves value_ alone, as it is the start of the count; SetValue is what moves it.
void BadgeCounterAnimation::UpdateValueAnimation(int newValue) {
  SetTo(newValue);
  if (Platform::ClipPlayer* p = GetAnimation()) p->Play();
}

std::string BadgeCounterAnimation::ValueText() const {
  // Works in both directions: from 10 to 4 at progress 50 gives 10 - 3 = 7.
  const int64_t shown = value_ + static_cast<int64_t>(progress) * (static_cast<int64_t>(toValue_) - value_) / 100;
  return StringUtils::ConvertToMoneyFormat(shown);
}

void Counter::Start() {
  if (Platform::Button* b = button.get())
    click_ = b->onClick.Add([this] {
      ++points_;
      if (Platform::TextLabel* l = label.get()) l->SetText(std::to_string(points_));
    });
}

void Counter::OnDestroy() {
  // The handler captures this, so it must not outlive the counter.
  if (Platform::Button* b = button.get()) b->onClick.Remove(click_);
}

}  // namespace Tillbrook::Game

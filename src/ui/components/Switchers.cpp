/*
 * Switches view elements between states and builds the curves for a flight animation. The timed
 * switcher runs a routine that hides the current object and shows the next, and stopping it
 * returns to the first. Progress elements play a clip and remember their state, which the
 * controller compares to animate only the changes. The countdown asks a callback for the remaining
 * seconds on each update until it marks itself ended. The flight builder works out both end
 * points, shapes its curves from templates and adds them to the clip only when both axes succeed.
 */
#include "ui/components/Switchers.h"

#include "core/StringUtils.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/UIAnimationTypes.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

void ObjectSwitcherWithTimer::Init() {
  currentIndex_ = 0;
  ShowFirstElement();
}

void ObjectSwitcherWithTimer::ShowFirstElement() {
  for (size_t i = 0; i < objectsToSwitch_.size(); ++i)
    if (Platform::SceneObject* o = objectsToSwitch_[i].get()) o->SetActive(i == 0);
  currentIndex_ = 0;
}

void ObjectSwitcherWithTimer::SetActive(bool isActive) {
  // Remembered even if switching cannot start now, for example on an inactive object; OnEnable
  // passes the flag back in and starts it then.
  isActive_ = isActive;
  if (isActive)
    StartSwitching();
  else
    StopSwitching();
}

void ObjectSwitcherWithTimer::StartSwitching() {
  if (!isActive_ || objectsToSwitch_.empty() || !gameObject().activeInHierarchy()) return;
  // The former routine must stop first, or two would advance the same index and objects would
  // change too early.
  routine_.Stop();
  routine_ = StartRoutine(Switching());
}

Platform::Routine ObjectSwitcherWithTimer::Switching() {
  co_await Platform::Seconds{delaySeconds};
  for (;;) {
    // The list is measured again at each turn because it may change during the wait. If the index
    // is 4 and only 3 objects remain, 4 % 3 = 1 is hidden and 5 % 3 = 2 is shown. An emptied list
    // ends the routine.
    const int n = static_cast<int>(objectsToSwitch_.size());
    if (n == 0) co_return;
    if (Platform::SceneObject* o = objectsToSwitch_[static_cast<size_t>(currentIndex_ % n)].get()) o->SetActive(false);
    currentIndex_ = (currentIndex_ + 1) % n;
    if (Platform::SceneObject* o = objectsToSwitch_[static_cast<size_t>(currentIndex_)].get()) o->SetActive(true);
    co_await Platform::Seconds{delaySeconds};
  }
}

void ObjectSwitcherWithTimer::StopSwitching() {
  routine_.Stop();
  ShowFirstElement();
}

void ObjectSwitcherWithTimer::Restart() {
  ShowFirstElement();
  // When switching is off, this goes through StopSwitching and merely shows the first object.
  SetActive(isActive_);
}

void SwitchableUiElement::SetActive(bool isActive, bool instant) {
  const char* clip = isActive ? (instant ? "ActiveInstant" : "Active") : (instant ? "InactiveInstant" : "Inactive");
  ClipOps::Play(animation_.get(), clip);
  if (Platform::SceneObject* lit = litLook.get()) lit->SetActive(isActive);
  // SetProgress reads this to tell which elements need a clip, so it has to follow each change of
  // look.
  IsActive = isActive;
}

void SwitchableUiElementsControllerProgress::SetProgress(int progress, bool instant) {
  for (size_t i = 0; i < switchableUiElements_.size(); ++i) {
    SwitchableUiElement* e = switchableUiElements_[i].get();
    if (!e) continue;
    // Progress 2 of 4 lights elements 0 and 1; going on to 3 plays only element 2. Zero or a
    // negative progress turns all off, and one beyond the count lights all.
    const bool lit = static_cast<int>(i) < progress;
    // The instant form is applied to each element even when its state already matches.
    if (instant)
      e->SetActive(lit, true);
    else if (lit != e->IsActive)
      e->SetActive(lit, false);
  }
}

void Timer::Update() {
  if (isEnded) return;
  UpdateTimerText();
}

void Timer::UpdateTimerText() {
  // Without a source the time counts as 0, so the timer ends on its first update.
  const int64_t left = secondsLeft ? secondsLeft() : 0;
  if (Platform::TextLabel* t = timerText_.get())
    t->SetText(Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(left > 0 ? left : 0)));
  // Applied after the text is set, so the layout works with the new text.
  if (Platform::RectTransform* r = timerLayout_.get()) r->ApplyTree();
  if (left <= 0) {
    // Set before the callback, so a callback that clears it to start another countdown is not
    // overruled.
    isEnded = true;
    if (onTimerEnd) onTimerEnd();
  }
}

void DialogShadowAnimation::Show() {
  Platform::ClipPlayer* p = ClipOps::Find(gameObject());
  ClipOps::Stop(p);
  ClipOps::Play(p, UIAnimationTypes::APPEAR);
}

void DialogShadowAnimation::Hide() { ClipOps::Play(ClipOps::Find(gameObject()), UIAnimationTypes::DISAPPEAR); }

bool AnimationSetter::GenerateCurve(const Platform::AnimationCurve& keyframes, const float values[2], float duration,
                                    Platform::AnimationCurve& out) {
  const auto& keys = keyframes.keys();
  // Written as a negation so that a NaN duration is refused along with zero and negative ones. On
  // failure, out is left unchanged.
  if (keys.size() != 2 || !(duration > 0)) return false;
  // Rescales the slope of a template that runs from 0 to 1 in time and value. For values 100 to
  // 300 over 2 seconds the rise is 100, so a template tangent of 1 becomes 100 per second and a
  // key at time 1 moves to 2.
  const float rise = (values[1] - values[0]) / duration;
  std::vector<Platform::Keyframe> made(2);
  for (size_t i = 0; i < 2; ++i) {
    made[i].time = keys[i].time * duration;
    made[i].value = values[i];
  }
  made[0].outTangent = keys[0].outTangent * rise;
  made[1].inTangent = keys[1].inTangent * rise;
  out = Platform::AnimationCurve(std::move(made));
  return true;
}

Platform::Vector2 AnimationSetter::FarEnd(Platform::Vector2 R, Platform::Vector2 P, Platform::Vector2 a, Platform::Vector2 t,
                                          Platform::Vector2 s, Platform::Vector2 g) {
  // Screen pixels per reference unit on each axis. With R = (1000, 500) and P = (2000, 1000) both
  // are 2; for a.x = 0.5, t.x = 300, s.x = 400 and g.x = 1 the result is 500 + (300 - 200) = 600.
  const float kx = P.x / R.x, ky = P.y / R.y;
  return {(a.x * R.x + (t.x - s.x / kx) / (ky / kx)) / g.x, (a.y * R.y + (t.y - s.y / ky)) / g.y};
}

bool AnimationSetter::Generate() {
  Platform::RectTransform* element = uiElementTransform.get();
  Platform::RectTransform* target = target_.get();
  // The assigned canvas comes first, then one on this object, then one among its parents. The
  // camera likewise falls back to the main one.
  Platform::Canvas* scaler = canvasScaler_ ? canvasScaler_.get() : GetComponent<Platform::Canvas>();
  if (!scaler) scaler = gameObject().GetComponentInParent<Platform::Canvas>();
  Platform::Camera* camera = mainCamera ? mainCamera.get() : Platform::Camera::main();
  if (!targetAnimation || !element || !target || !scaler || !camera) {
    Platform::Log::Error("AnimationSetter", "missing parts on " + gameObject().name());
    return false;
  }
  const Platform::Vector2 R = scaler->referenceResolution();
  const Platform::Vector2 P{static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
  const Platform::Vector3 tw = target->transform().position();
  const Platform::Vector3 sw = camera->WorldToScreenPoint(element->transform().position());
  const Platform::Vector3 g = transform().localScale();
  const Platform::Vector2 end = FarEnd(R, P, target->anchorMin(), {tw.x, tw.y}, {sw.x, sw.y}, {g.x, g.y});
  const Platform::Vector2 here = element->anchoredPosition();
  // The flag swaps the ends: when set, the element flies from the computed point to where it
  // stands now; otherwise it leaves its present place.
  const float xs[2] = {startPointIsVariative ? end.x : here.x, startPointIsVariative ? here.x : end.x};
  const float ys[2] = {startPointIsVariative ? end.y : here.y, startPointIsVariative ? here.y : end.y};
  Platform::AnimationCurve cx, cy;
  // Both axes are made before either is added, so a failure leaves the clip without half a flight.
  // A duration of zero or less ends here too.
  if (!GenerateCurve(curveX, xs, duration, cx) || !GenerateCurve(curveY, ys, duration, cy)) {
    Platform::Log::Error("AnimationSetter", "a flight template needs exactly two keys on " + gameObject().name());
    return false;
  }
  targetAnimation->AddCurve(controlledAnimationPropertyKey, "RectTransform", "anchoredPosition.x", cx);
  targetAnimation->AddCurve(controlledAnimationPropertyKey, "RectTransform", "anchoredPosition.y", cy);
  if (fitSizeInTheEnd) {
    // An override counts as set when either component is nonzero and is then used whole; (0, 0)
    // means the target's size.
    const Platform::Vector2 endSize = (overrideSize.x == 0 && overrideSize.y == 0) ? target->sizeDelta() : overrideSize;
    const Platform::Vector2 from = element->sizeDelta();
    // The end size is divided by this object's own scale, so 200 at scale 2 is written as 100. A
    // zero scale skips the division.
    targetAnimation->AddCurve(controlledAnimationPropertyKey, "RectTransform", "sizeDelta.x",
                              Platform::AnimationCurve::Linear(0, from.x, duration, g.x != 0 ? endSize.x / g.x : endSize.x));
    targetAnimation->AddCurve(controlledAnimationPropertyKey, "RectTransform", "sizeDelta.y",
                              Platform::AnimationCurve::Linear(0, from.y, duration, g.y != 0 ? endSize.y / g.y : endSize.y));
  }
  return true;
}

}  // namespace Tillbrook::Game

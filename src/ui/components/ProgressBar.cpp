/*
 * Drives one bar value through either a slider or a bare fill image, chosen again on each access,
 * with the slider winning when both are set. Setters store the target first, then write the bar
 * directly or hand it to a tween or sequence whose callbacks write it over time. Direct and
 * sequence-based updates cancel running animations before they start, so that two writers do not
 * compete for the bar. Completion passes through one method, which raises the events by comparing
 * the stored target, not the displayed value, with the bar's maximum. The derived bars reuse this
 * for font fitting and placement, while the labelled slider works on its own.
 */
#include "ui/components/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/StringUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Slider.h"

namespace Tillbrook::Game {
namespace {
// NaN and infinities become 0, so the stored target can be compared with 0 and with the maximum,
// and tweened, without spreading through the bar.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

bool ProgressBar::HasBar() const { return slider || fill; }

// With neither slider nor image, this falls back to the last requested value, so value() and
// target() agree on a bar without visuals.
float ProgressBar::BarValue() const {
  if (Platform::Slider* s = slider.get()) return s->value();
  if (Platform::Image* i = fill.get()) return i->fillAmount();
  return currentValue_;
}

void ProgressBar::SetBarValue(float v) {
  if (Platform::Slider* s = slider.get())
    s->SetValue(v);
  else if (Platform::Image* i = fill.get())
    i->SetFillAmount(v);
}

float ProgressBar::BarMax() const {
  if (Platform::Slider* s = slider.get()) return s->maxValue();
  return 1;
}

Platform::SceneObject* ProgressBar::FillObject() const {
  if (Platform::Slider* s = slider.get()) return s->fillObject();
  if (Platform::Image* i = fill.get()) return &i->gameObject();
  return nullptr;
}

float ProgressBar::value() const { return BarValue(); }

bool ProgressBar::IsSequencePlaying() const { return sequence_.valid() && sequence_.IsActive(); }

// Both callbacks look the widget up again on each call instead of holding a pointer to it. They do
// capture this, which is why OnDestroy kills the animations.
Platform::Tween ProgressBar::BarTween(float to, float duration) {
  Platform::Tween t = Platform::Tweens::To([this] { return BarValue(); }, [this](float v) { SetBarValue(v); }, to, duration);
  t.SetTarget(gameObject().handle());
  return t;
}

void ProgressBar::KillAll() {
  tweener_.Kill();
  sequence_.Kill();
}

void ProgressBar::SetCurrentValue(float v) {
  currentValue_ = Finite(v);
  if (!HasBar()) {
    tweener_ = {};
    return;
  }
  tweener_ = BarTween(currentValue_, DURATION_OF_PROGRESS_FILLING);
  tweener_.SetDelay(DELAY_OF_PROGRESS_FILLING).OnComplete([this] { OnAnimationCompleted(); });
}

void ProgressBar::SetNewValue(float value) {
  KillAll();
  currentValue_ = Finite(value);
  if (!HasBar()) return;
  // The test is for exactly 0: 0.001 still shows the fill, while a NaN input has already become 0
  // and hides it. A later nonzero value switches the fill on again.
  if (Platform::SceneObject* f = FillObject()) f->SetActive(!(hideFillIfZero && currentValue_ == 0));
  SetBarValue(currentValue_);
}

void ProgressBar::SetNewValue(float percentOfProgress, int value, int total) {
  SetNewValue(percentOfProgress);
  // Kept as the starting number from which the next titled animation counts.
  currentNumberValue_ = value;
  if (text_) SetText(TitleFor(value, total));
}

std::string ProgressBar::TitleFor(int value, int total) {
  const std::string count = Utils::StringUtils::AccurateNearEndKiloFormat(value, total);
  // A value equal to the total keeps the total (40 of 40), while 50 of 40 gives the count alone.
  // Testing for less than 1 covers negative totals as well as 0.
  if (total < value || total < 1) return count;
  return count + "/" + Utils::StringUtils::KiloFormat(total);
}

void ProgressBar::SetAnimatedProgress(float p) {
  // Stored before the bar check, so target() reports the request even when there is nothing to
  // animate.
  currentValue_ = Finite(p);
  if (!HasBar()) return;
  KillAll();
  sequence_ = Platform::Sequence::Create();
  sequence_.Insert(0, BarTween(currentValue_, DURATION_OF_PROGRESS_FILLING).SetDelay(DELAY_OF_PROGRESS_FILLING));
  sequence_.SetTarget(gameObject().handle());
  sequence_.OnComplete([this] { OnAnimationCompleted(); });
  sequence_.Play();
}

void ProgressBar::SetAnimatedTitledProgress(float p, int current, int total) {
  if (!text_) {
    OnAnimationCompleted();
    return;
  }
  KillAll();
  // Read before the field is overwritten below; otherwise the title would count from the new
  // number to itself.
  const int start = currentNumberValue_;
  currentValue_ = Finite(p);
  currentNumberValue_ = current;
  // The running count is shared by the tween and the sequence callbacks, which outlive this call,
  // so it lives on the heap and not in a local.
  auto count = std::make_shared<float>(static_cast<float>(start));
  sequence_ = Platform::Sequence::Create();
  if (HasBar()) sequence_.Insert(0, BarTween(currentValue_, DURATION_OF_PROGRESS_FILLING));
  sequence_.Insert(0, Platform::Tweens::To([count] { return *count; }, [count](float v) { *count = v; },
                                           static_cast<float>(current), DURATION_OF_PROGRESS_FILLING));
  sequence_.SetTarget(gameObject().handle());
  // The float count is rounded to the nearest integer: on the way from 10 to 20, 12.4 shows as 12
  // and 12.5 as 13.
  sequence_.OnUpdate([this, count, total] { SetText(TitleFor(static_cast<int>(std::lround(*count)), total)); });
  // Writes the exact final number whatever the last update showed, and does so before the events,
  // so that listeners find the finished title.
  sequence_.OnComplete([this, count, current, total] {
    *count = static_cast<float>(current);
    SetText(TitleFor(current, total));
    OnAnimationCompleted();
  });
  sequence_.Play();
}

// The wait reads sequence_ anew each frame, so a later animated call that replaces the sequence
// also prolongs this wait.
Platform::Routine ProgressBar::SetAnimatedTitledProgressRoutine(float p, int current, int total) {
  SetAnimatedTitledProgress(p, current, total);
  while (IsSequencePlaying()) co_await Platform::EndOfFrame{};
}

Platform::Routine ProgressBar::SetAnimatedProgressRoutine(float p) {
  SetAnimatedProgress(p);
  while (IsSequencePlaying()) co_await Platform::NextFrame{};
}

void ProgressBar::DisableText() {
  if (Platform::TextLabel* t = text_.get()) t->gameObject().SetActive(false);
}

void ProgressBar::EnableText() {
  if (Platform::TextLabel* t = text_.get()) t->gameObject().SetActive(true);
}

void ProgressBar::SetText(const std::string& text) {
  if (Platform::TextLabel* t = text_.get()) t->SetText(text);
}

void ProgressBar::OnAnimationCompleted() {
  OnProgressBarAnimationCompleted();
  // Greater-or-equal lets a target beyond the maximum count as full. The filled event comes after
  // the completion event.
  if (HasBar() && currentValue_ >= BarMax()) OnFillingCompleted();
}

void ProgressBar::OnFillingCompleted() { OnProgressBarFilled(); }

void ProgressBar::Destroy() {
  OnProgressBarFilled.Clear();
  OnProgressBarAnimationCompleted.Clear();
  tweener_.Kill();
  tweener_ = {};
}

void ProgressBar::OnDestroy() { KillAll(); }

void FittedProgressBar::SetText(const std::string& text) {
  if (Platform::TextLabel* t = text_.get()) {
    // With the defaults, 7 characters give d = -2 and a size of 40 - 2 * 2 = 36; 5 or fewer keep
    // 40. The length is in bytes, so a multi-byte character counts more than once.
    const int d = maxLength - static_cast<int>(text.size());
    const float size = static_cast<float>(d < 0 ? maxFontSize + d * fontStep : maxFontSize);
    if (t->fontSize() != size) t->SetFontSize(size);
  }
  ProgressBar::SetText(text);
}

void ChainedProgressBar::Prepare() {
  auto* own = GetComponent<Platform::RectTransform>();
  NeighborBounds* p = prev.get();
  NeighborBounds* n = next.get();
  if (!own || !p || !n || !p->rect || !n->rect) return;
  Platform::RectTransform* parent = own->parentRect();
  if (!parent) return;
  const Platform::Camera* cam = camera.get();
  // Both neighbours go through screen space into the space of this bar's parent, so their distance
  // is in the bar's own units even if they hang under other parents.
  auto localX = [&](Platform::RectTransform& r) {
    const Platform::Vector3 world = r.transform().position();
    Platform::Vector2 screen{world.x, world.y};
    if (cam) {
      const Platform::Vector3 s = cam->WorldToScreenPoint(world);
      screen = {s.x, s.y};
    }
    Platform::Vector2 local{};
    Platform::RectTransformUtility::ScreenPointToLocalPoint(*parent, screen, local);
    return local.x;
  };
  const float P = localX(*p->rect), N = localX(*n->rect);
  const float wp = p->rect->sizeDelta().x, wn = n->rect->sizeDelta().x;
  // P and N are taken as the neighbours' centres. With P = 100, N = 500, wp = 80 and wn = 60 the
  // bar is placed at 140 and is 400 - 30 - 40 = 330 wide, ending at 470, the next one's left edge.
  own->SetAnchoredPosition({P + wp * 0.5f, own->anchoredPosition().y});
  own->SetSizeDelta({std::fabs(N - P) - std::fabs(wn) * 0.5f - std::fabs(wp) * 0.5f, own->sizeDelta().y});
}

void TitledSlider::Start() {
  if (defaultValue < minValue) defaultValue = minValue;
  if (Platform::Slider* s = slider_.get()) {
    s->wholeNumbers = true;
    s->SetRange(static_cast<float>(minValue), static_cast<float>(maxValue));
    s->SetValue(static_cast<float>(defaultValue));
    // Added after the default is set, so the first title comes from the direct OnChanged call
    // below, which also runs when there is no slider.
    changed_ = s->onValueChanged.Add([this](float) { OnChanged(); });
  }
  OnChanged();
}

void TitledSlider::OnChanged() {
  Platform::Slider* s = slider_.get();
  Platform::TextLabel* t = text_.get();
  if (s && t) t->SetText(Title + " " + std::to_string(GetValue()));
}

int TitledSlider::GetValue() const {
  Platform::Slider* s = slider_.get();
  return s ? static_cast<int>(s->value()) : 0;
}

}  // namespace Tillbrook::Game
